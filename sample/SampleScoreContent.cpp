#include "sample/SampleScoreContent.h"

#include "sample/SampleDialogsContent.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{

namespace
{

// Two seconds of dusk over the harbour: the horizon sinks while the sky
// darkens.
TestSupport::GeneratedVideo StoryVideo()
{
    TestSupport::VideoSpec spec;
    spec.width = 256;
    spec.height = 128;
    spec.fps = 15;
    spec.frames = 30;
    spec.keyInterval = 15;
    spec.content = [](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        picture.Fill(static_cast<std::uint8_t>(150 - frame * 3), 150, 120);
        const std::uint32_t horizon = 64 + frame;
        picture.FillRows(horizon, picture.height, 60);
    };
    return TestSupport::MakeTheoraVideo(spec);
}

// The start of the piece's click: taken once, it flies to the corner with
// its number and earns the piece bonus; the caller closes the "if".
std::string CollectPieceLua(const std::string& takenVariable, const std::string& layer,
                            const std::string& index, int bonus, const std::string& bonusId)
{
    const std::string slot = std::to_string(bonus);
    return "  if p:get_var('" + takenVariable + "') == '' and p:is_clicked_on_layer('" + layer +
           "') then\n"
           "    p:set_var('" +
           takenVariable +
           "', '1')\n"
           "    p:set_var('_collect_collection_piece_layer_name', '" +
           layer +
           "')\n"
           "    p:set_var('_collect_collection_piece_index', '" +
           index +
           "')\n"
           "    p:set_var('_add_bonus_" +
           slot +
           "', 'found_piece')\n"
           "    p:set_var('_add_bonus_" +
           slot + "_id', '" + bonusId + "')\n";
}

// A piece that has landed is recorded for the extras puzzle.
std::string RecordPieceLua()
{
    return R"(  local found = p:get_var('_collection_new_piece_found')
  if found ~= '' then
    p:set_var('_extras_puzzle_piece_collected', found)
    p:set_var('_collection_new_piece_found', '')
  end
)";
}

} // namespace

std::string PuzzlePieceLayers()
{
    return "<puzzle_piece shader=\"location/lid\" position=\"40 640\" size=\"40 30\" "
           "color=\"1 1 1 1\" cursor=\"finger\"/>"
           "<story_stone shader=\"location/door\" position=\"100 640\" size=\"30 30\" "
           "color=\"1 1 1 1\" cursor=\"finger\"/>";
}

std::string PuzzlePieceScript()
{
    return R"(local harbour_update = update
function update(p)
  harbour_update(p)
)" + CollectPieceLua("sample_piece_taken", "puzzle_piece", "7", 0, "harbour_piece") +
           R"(    p:set_var('_add_plate_bonus_0', 'harbour_explorer')
    p:set_var('_add_plate_bonus_0_id', 'harbour_explorer')
  end
)" + RecordPieceLua() +
           R"(  if p:is_clicked_on_layer('story_stone') and p:get_var('_fullscreen_video_state') ~= 'playing' then
    p:set_var('_full_screen_video_file_name', 'data\\video\\story.ogv')
    p:set_var('_fullscreen_video_state', 'start fade')
  end
end
)";
}

std::string ShopPieceScript()
{
    // The group bonuses use the first four pop-ups.
    return R"(local shop_piece_update = update
function update(p)
  shop_piece_update(p)
)" + CollectPieceLua("shop_piece_taken", "shop_piece", "12", 4, "shop_piece") +
           "  end\n" + RecordPieceLua() + "end\n";
}

void WriteScoreContent(const std::filesystem::path& folder, bool testWorld)
{
    const std::filesystem::path score = folder / "data" / "score_system";
    std::string entries = "  <bonus name=\"found_piece\" points=\"50\"/>\n";
    if (testWorld)
        entries += "  <plate name=\"harbour_explorer\" points=\"200\" icon_name=\"plate_icon\" "
                   "add_score=\"1\"/>\n";
    entries += R"(  <bonus name="group_found" points="30"/>
  <plate name="shop_keeper" points="150" icon_name="plate_icon" add_score="1"/>
)";
    if (testWorld)
        entries += DialogsScoreEntries();
    WriteText(score / "score.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<score>\n" + entries + "</score>\n");
    WriteText(score / "score_settings.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<settings>
  <popup_displacement value="20 -30"/>
</settings>
)");
    if (!testWorld)
        return;
    const TestSupport::GeneratedVideo video = StoryVideo();
    WriteBytes(folder / "data" / "video" / "story.ogv", video.file);
    WriteBytes(folder / "data" / "video" / "story.vkf",
               TestSupport::MakeVideoIndex(video.keyFrames));
}

} // namespace SampleContent
