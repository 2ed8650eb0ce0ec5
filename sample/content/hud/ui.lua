-- The in-game panel: the combined hint/skip button follows
-- "_change_hint_button_mode", the map button asks for the map (disabled over
-- the give-item pop-up, a dialog or an item in hand), and the
-- speaker's portrait follows "_current_dialog_phrase".
-- The buttons' states start unknown, so the first update sets them: a
-- restored scene state may show either, whatever the variables say now.
local mode = nil
local speaker = ''
local map_enabled = nil
local hint_parent = 'right_part_parent/hint_skip_button_parent/hint_button_parent'
local skip_parent = 'right_part_parent/hint_skip_button_parent/skip_button_parent'

local function show_speaker(p, name)
  if speaker ~= '' then
    p:play_animation_on_layer('portrait_out', 'dialog_text_parent/portrait_' .. speaker)
  end
  speaker = name
  if speaker ~= '' then
    p:play_animation_on_layer('portrait_in', 'dialog_text_parent/portrait_' .. speaker)
  end
end

local function map_allowed(p)
  return p:get_var('_is_give_item_popup_window_show') == ''
    and p:get_var('_current_dialog_phrase') == ''
    and p:get_var('_inventory_item_on_mouse') == ''
end

function update(p)
  local wanted = p:get_var('_change_hint_button_mode')
  if wanted ~= mode then
    mode = wanted
    if mode == 'skip' then
      p:play_animation_on_layer('hide', hint_parent)
      p:play_animation_on_layer('show', skip_parent)
    else
      p:play_animation_on_layer('show', hint_parent)
      p:play_animation_on_layer('hide', skip_parent)
    end
  end
  -- The map waits, as the diary does, while something must be answered
  -- first: the give-item pop-up, a dialog, an item in hand; its button
  -- shows it.
  local allowed = map_allowed(p)
  if allowed ~= map_enabled then
    map_enabled = allowed
    p:play_animation_on_layer(allowed and 'map_on' or 'map_off', 'left_part_parent/map_button')
  end
  if p:is_button_pushed('left_part_parent/map_button') and allowed then
    p:set_var('_click_on_map', '1')
  end
  local phrase = p:get_var('_current_dialog_phrase')
  local name = string.match(phrase, '_(%a+)$') or ''
  if name ~= speaker then
    show_speaker(p, name)
  end
end
