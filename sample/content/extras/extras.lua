
-- The extras window: the code does the work the buttons ask for.
local function update_extras(p, pushed, close_window)
  if p:get_var('_extras_puzzle_state_var') ~= '' then
    return
  end
  if pushed(p, 'window_extras/controls/button_close') then
    close_window(p)
  elseif pushed(p, 'window_extras/controls/button_puzzle') then
    p:set_var('_extras_puzzle_state_var', '1')
  elseif pushed(p, 'window_extras/controls/button_concept') then
    p:set_var('_extras_concept_save', '1')
  elseif pushed(p, 'window_extras/controls/button_wallpaper') then
    p:set_var('_extras_wallpaper_set', '1')
  elseif pushed(p, 'window_extras/controls/button_music') then
    p:set_var('_extras_music_save', '1')
  end
end
