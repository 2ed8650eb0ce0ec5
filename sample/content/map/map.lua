-- show(p) and hide(p) move the map; each update follows the state variable
-- too, so a map restored open or closed shows as it is.
local shown = nil
function show(p)
  if shown ~= true then shown = true p:play_animation_on_layer('show', 'root_container') end
end
function hide(p)
  if shown ~= false then shown = false p:play_animation_on_layer('hide', 'root_container') end
end
function update(p)
  if p:get_var('_map_state') == 'opened' then show(p) else hide(p) end
end
function ON_OPEN(p)
  show(p)
  local marks = p:get_var('_engine_map_per_scene_enter_availabled_scenes')
  p:dbg_write('map open: ' .. marks .. ' quests ' .. p:get_var('_engine_map_active_quests'))
end
function ON_CLOSE(p) hide(p) p:dbg_write('map closed') end
