-- The intro once; the yard's lamps burn once the close-up's are lit; the
-- key on the lock plays the chest's film and opens the door. Shown again
-- from the variables after every load.
local lit_shown = false
local open_shown = false
function update(p)
  if p:get_var('yard_intro_seen') == '' then
    p:set_var('yard_intro_seen', '1')
    p:set_var('_start_dialog', 'yard_intro')
  end
  if not lit_shown and p:get_var('lamps_solved') ~= '' then
    lit_shown = true
    p:play_animation_on_layer('lit', 'lamps')
  end
  if not open_shown and p:get_var('chest_opened') ~= '' then
    open_shown = true
    p:play_animation_on_layer('opened', 'chest')
    p:play_animation_on_layer('unlocked', 'chest_lock')
    p:play_animation_on_layer('open', 'door')
  end
end
function ON_CLICK_shed(p) p:set_var('yard_shed_looked_at', '1') end
function ON_USE_key_ON_chest_lock(p)
  p:set_var('chest_opened', '1')
  p:set_var('_full_screen_video_file_name', 'data\\video\\chest.ogv')
  p:set_var('_fullscreen_video_state', 'start fade')
end
