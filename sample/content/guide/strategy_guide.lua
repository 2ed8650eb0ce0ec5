-- The strategy guide's window: '_is_in_strategy_window' opens ('1') and
-- closes (empty) it; the code answers with 'sg_is_first_page' ('1': the
-- chapter menu, '0': a page).
local shown = false
local menu = nil

local function place(p, path, on)
  if on then
    p:play_animation_on_layer('show', path)
  else
    p:play_animation_on_layer('hide', path)
  end
end

function update(p)
  if p:is_button_pushed('menu_screen/button_guide') then
    p:set_var('_is_in_strategy_window', '1')
  elseif p:is_button_pushed('window_strategy/button_close') then
    p:set_var('_is_in_strategy_window', '')
  end
  local open = p:get_var('_is_in_strategy_window') == '1'
  if open ~= shown then
    shown = open
    menu = nil
    place(p, 'window_strategy', open)
  end
  if open then
    local first = p:get_var('sg_is_first_page') ~= '0'
    if first ~= menu then
      menu = first
      place(p, 'window_strategy/chapters_menu', first)
      place(p, 'window_strategy/inner_menu', not first)
    end
  end
end
