local harbour_update = update
function update(p)
  if p:is_clicked_on_layer('shop_door') then p:set_var('_go_to_place', 'shop') end
  harbour_update(p)
end
