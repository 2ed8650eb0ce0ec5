function update(p)
  if p:is_clicked_on_layer('door') then p:set_var('_go_to_place', 'harbour') end
end
