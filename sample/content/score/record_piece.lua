  local found = p:get_var('_collection_new_piece_found')
  if found ~= '' then
    p:set_var('_extras_puzzle_piece_collected', found)
    p:set_var('_collection_new_piece_found', '')
  end
