-- The extras window: the code does the work the buttons ask for.
-- The puzzle covers the window: its buttons and tracks wait disabled.
local puzzle_shown = nil

local function cover_for_puzzle(p, puzzle)
  if puzzle == puzzle_shown then
    return
  end
  puzzle_shown = puzzle
  for _, layer in ipairs({'window_extras/controls', 'window_extras/window_music'}) do
    p:play_animation_on_layer(puzzle and 'cover' or 'uncover', layer)
  end
end

local function update_extras(p, pushed, close_window)
  local puzzle = p:get_var('_extras_puzzle_state_var') ~= ''
  cover_for_puzzle(p, puzzle)
  -- The finished puzzle's own button sets the wallpaper, as the window's does.
  if p:get_var('_extras_puzzle_save_wallpaper') ~= '' then
    p:set_var('_extras_puzzle_save_wallpaper', '')
    p:set_var('_extras_wallpaper_set', '1')
  end
  -- The Escape that closes the puzzle view is spent on it: the view is
  -- still fading out in that frame.
  if puzzle then
    return
  end
  if pushed(p, 'window_extras/controls/button_close')
      or p:is_key_pressed_once('ESCAPE') then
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
