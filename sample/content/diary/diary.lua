-- show(p) and hide(p) move the book; each update follows the state variable
-- too, so a book restored open or closed shows as it is.
local shown = nil
function show(p)
  if shown ~= true then shown = true p:play_animation_on_layer('show', 'book') end
end
function hide(p)
  if shown ~= false then shown = false p:play_animation_on_layer('hide', 'book') end
end
function update(p)
  if p:get_var('_diary_state-diary') == 'opened' then show(p) else hide(p) end
end
function ON_OPEN(p) show(p) p:dbg_write('diary open') end
function ON_CLOSE(p) hide(p) p:dbg_write('diary closed') end
function ON_CLICK_book___left_page(p) p:dbg_write('left page') end
function ON_CLICK_book___right_page(p) p:set_var('_diary_close-diary', '1') end
