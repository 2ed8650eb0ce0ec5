-- The interface's own windows: the final credits open from their button
-- and close from theirs, by Esc, or when the code says they have run out.
-- The menu screen shows Guide and Credits beside the menu's own buttons;
-- play shows only the menu button; the logos show neither.
local credits_open = false
local screen = ''
local screen_covered = nil

-- Travel: the finished location's resources go ('resources'), the next
-- place's load, and its game logic is made once they are in ('logic'); it
-- ends when that game logic runs. The game logic's state says "loading" then,
-- as it does back on the menu: travel is play all the same.
local travel = ''

local function update_screen(p)
  local state = p:get_var('_engine_game_logic_state')
  local wanted = ''
  if credits_open then
    wanted = ''
  elseif state == 'game' or state == 'pause' or travel ~= '' then
    wanted = 'play'
  elseif p:get_var('_menu_shown') == '1' then
    wanted = 'menu'
  end
  if wanted == screen then
    return
  end
  p:play_animation_on_layer(wanted == 'menu' and 'show' or 'hide', 'menu_screen')
  p:play_animation_on_layer(wanted == 'play' and 'show' or 'hide', 'menu_button/play')
  screen = wanted
  screen_covered = nil
end

-- While a window lies over the screen's own buttons they wait disabled:
-- only the window takes clicks. On the menu it is one of the menu's windows
-- ('_menu_covered', from the menu's script), in play the options; while
-- travelling there is no game logic to pause yet.
local covers = {
  menu = {layer = 'menu_screen',
          covered = function(p) return p:get_var('_menu_covered') == '1' end},
  play = {layer = 'menu_button/play',
          covered = function(p)
            return travel ~= '' or p:get_var('_engine_track_game_logic_menu') ~= ''
          end},
}

local function cover_screen(p)
  local cover = covers[screen]
  if cover == nil then
    return
  end
  local now = cover.covered(p)
  if now == screen_covered then
    return
  end
  screen_covered = now
  p:play_animation_on_layer(now and 'cover' or 'uncover', cover.layer)
end

local function close_credits(p)
  credits_open = false
  p:set_var('_is_in_credits_wnd', '')
  p:set_var('_need_to_close_credits', '')
  p:play_animation_on_layer('hide', 'window_credits')
  -- After the end of the game the finished location goes, and the menu
  -- comes back.
  if p:get_var('_show_congrats_window') ~= '' then
    p:set_var('_show_congrats_window', '')
    p:play_animation_on_layer('congrats_off', 'window_credits/congrats')
    p:set_var('_engine_destroy_game_logic', '1')
  end
end

local function open_credits(p)
  credits_open = true
  p:set_var('_need_to_close_credits', '')
  p:set_var('_is_in_credits_wnd', 'final')
  p:play_animation_on_layer('show', 'window_credits')
end

-- The end of the game opens the credits with the congratulation of the
-- gameplay finished.
local function update_congratulation(p)
  if p:get_var('main_menu_credits_window_state') ~= 'show' then
    return
  end
  p:set_var('main_menu_credits_window_state', '')
  local gameplay = p:get_var('_show_congrats_window')
  if gameplay == 'se' or gameplay == 'mn' then
    p:play_animation_on_layer('congrats_' .. gameplay, 'window_credits/congrats')
  end
  if not credits_open then
    open_credits(p)
  end
end

local function update_travel(p)
  if p:get_var('_engine_recreate_game_logic') == '1' then
    p:set_var('_engine_recreate_game_logic', '')
    p:set_var('_engine_loading_game_logic_data_state', 'can_load')
    travel = 'resources'
  elseif travel == 'resources'
      and p:get_var('_engine_loading_game_logic_data_state') == 'loaded' then
    travel = 'logic'
    p:set_var('_engine_create_game_logic', '1')
  elseif travel == 'logic' and p:get_var('_engine_create_game_logic') == ''
      and p:get_var('_engine_game_logic_state') == 'game' then
    -- Taken by the code, which said "loading" until the new logic ran.
    travel = ''
  end
end

function update(p)
  update_travel(p)
  update_congratulation(p)
  if not credits_open then
    if p:is_button_pushed('menu_screen/button_credits') then
      open_credits(p)
    end
  elseif p:get_var('_need_to_close_credits') == '1'
      or p:is_button_pushed('window_credits/button_close')
      or p:is_key_pressed_once('ESCAPE') then
    close_credits(p)
  end
  update_screen(p)
  cover_screen(p)
end
