-- The give-item pop-up: shown and hidden by the game, closed by its button.
function ON_OPEN_GIVE_ITEM_POPUP(p) p:play_animation_on_layer('show', 'give_item_pop_up') end
function ON_CLOSE_GIVE_ITEM_POPUP(p) p:play_animation_on_layer('hide', 'give_item_pop_up') end
function update(p)
  if p:is_button_pushed('give_item_pop_up/window/background/close_button') then
    p:set_var('_is_give_item_popup_window_close', '1')
  end
end
