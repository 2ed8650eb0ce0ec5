#include "sample/SampleScoreContent.h"

#include "sample/ContentTemplate.h"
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
    return ContentTemplate::Sample("score/collect_piece.lua.in")
        .Fill({{"taken", takenVariable},
               {"layer", layer},
               {"index", index},
               {"slot", std::to_string(bonus)},
               {"bonus_id", bonusId}});
}

// A piece that has landed is recorded for the extras puzzle.
std::string RecordPieceLua()
{
    return ContentTemplate::Sample("score/record_piece.lua").Fill();
}

} // namespace

std::string PuzzlePieceLayers()
{
    return ContentTemplate::Sample("score/puzzle_piece_layers.xml").Fill();
}

std::string PuzzlePieceScript()
{
    return ContentTemplate::Sample("score/harbour_piece.lua.in")
        .Fill({{"collect",
                CollectPieceLua("sample_piece_taken", "puzzle_piece", "7", 0, "harbour_piece")},
               {"record", RecordPieceLua()}});
}

std::string ShopPieceScript()
{
    const std::string taken = "shop_piece_taken";
    const std::string layer = "shop_piece";
    const std::string index = "12";
    // The group bonuses use the first four pop-ups.
    return ContentTemplate::Sample("score/shop_piece.lua.in")
        .Fill({{"collect", CollectPieceLua(taken, layer, index, 4, "shop_piece")},
               {"taken", taken},
               {"layer", layer},
               {"index", index},
               {"record", RecordPieceLua()}});
}

void WriteScoreContent(const std::filesystem::path& folder, bool testWorld)
{
    const std::filesystem::path score = folder / "data" / "score_system";
    WriteText(
        score / "score.xml",
        ContentTemplate::Sample("score/score.xml.in")
            .Fill({{"harbour", testWorld ? ContentTemplate::Sample("score/score_harbour.xml").Fill()
                                         : std::string()},
                   {"dialogs", testWorld ? DialogsScoreEntries() : std::string()}}));
    WriteText(score / "score_settings.xml",
              ContentTemplate::Sample("score/score_settings.xml").Fill());
    if (!testWorld)
        return;
    const TestSupport::GeneratedVideo video = StoryVideo();
    WriteBytes(folder / "data" / "video" / "story.ogv", video.file);
    WriteBytes(folder / "data" / "video" / "story.vkf",
               TestSupport::MakeVideoIndex(video.keyFrames));
}

} // namespace SampleContent
