local harbour_story_update = update
function update(p)
  harbour_story_update(p)
  if p:get_var('sample_intro_seen') == '' then
    p:set_var('sample_intro_seen', '1')
    p:set_var('_start_dialog', 'intro')
  end
  if p:get_var('sample_story_told') == '' and p:is_clicked_on_layer('story_stone') then
    p:set_var('sample_story_told', '1')
    p:set_var('_show_comment', 'story_stone')
    p:set_var('_add_bonus_1', 'story_told')
    p:set_var('_add_bonus_1_id', 'harbour_story')
    p:set_var('_add_bonus_layer_1', 'story_stone')
  end
end
