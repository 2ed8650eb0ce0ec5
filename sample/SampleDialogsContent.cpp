#include "sample/SampleDialogsContent.h"

namespace SampleContent
{

std::string DialogsTexts()
{
    return R"(    <comments>
      <rapid_clicks>
        <easy t="Easy now, looking beats poking."/>
        <slow t="Slow down, or nothing will be found."/>
        <steady t="A steady eye sees more."/>
      </rapid_clicks>
    </comments>
)";
}

std::string HarbourDialogsTexts()
{
    return R"(    <dialogs>
      <intro>
        <p1_heroine t="So this is the harbour. The lighthouse stands dark."/>
        <p2_heroine t="Someone must know what happened to the keeper."/>
      </intro>
    </dialogs>
    <comments>
      <scenes>
        <story_stone t="Old carvings: a ship, a storm, a light."/>
      </scenes>
    </comments>
)";
}

std::string HarbourDialogsScript()
{
    return R"(local harbour_story_update = update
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
)";
}

std::string DialogsScoreEntries()
{
    return "  <bonus name=\"story_told\" points=\"25\"/>\n";
}

} // namespace SampleContent
