-- Each lamp lights at a click and stays lit; with all three the minigame's
-- variable is set and the drawer opens. A skipped minigame lights them all.
local shown = {}
local function show(p, layer, variable)
  if not shown[layer] and (p:get_var(variable) ~= '' or p:get_var('lamps_solved') ~= '') then
    shown[layer] = true
    p:play_animation_on_layer('lit', layer)
  end
end
function update(p)
  if p:get_var('lamps_solved') == '' then
    if p:is_clicked_on_layer('lamps/lamp_1') then p:set_var('lamp_1_lit', '1') end
    if p:is_clicked_on_layer('lamps/lamp_2') then p:set_var('lamp_2_lit', '1') end
    if p:is_clicked_on_layer('lamps/lamp_3') then p:set_var('lamp_3_lit', '1') end
    if p:get_var('lamp_1_lit') ~= '' and p:get_var('lamp_2_lit') ~= ''
        and p:get_var('lamp_3_lit') ~= '' then
      p:set_var('lamps_solved', '1')
    end
  end
  show(p, 'lamps/lamp_1', 'lamp_1_lit')
  show(p, 'lamps/lamp_2', 'lamp_2_lit')
  show(p, 'lamps/lamp_3', 'lamp_3_lit')
  if not shown.drawer and p:get_var('lamps_solved') ~= '' then
    shown.drawer = true
    p:play_animation_on_layer('open', 'drawer')
  end
end
function ON_OPEN(p) p:dbg_write('bench_closeup opened') end
function ON_CLOSE(p) p:dbg_write('bench_closeup closed') end
