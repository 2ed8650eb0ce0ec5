function ON_OPEN(p) p:dbg_write('drawer_closeup opened') end
function ON_CLOSE(p) p:dbg_write('drawer_closeup closed') end
