/*
 * Builds the content for dialog, comment, rapid-click, video and reward steps and lays it over the
 * harness's copy of the sample. Each installer reads the current file, edits it as text and writes
 * it back through the harness, which is why they run before the game starts. The score XML is only
 * returned as a string for the caller to place.
 */
#include "tests/support/logic/DialogStepFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/HiddenObjectXml.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace TestSupport
{

namespace
{

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file yields an empty string, and the callers then throw on their marker search.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cuts the element named tag (first occurrence, with its children) out.
void Remove(std::string& text, const std::string& tag)
{
    // Only the bare opening form "<tag>" matches, so an opening tag with attributes is not found.
    // If start is npos, find from npos returns npos too, and nothing is cut.
    const std::size_t start = text.find("<" + tag + ">");
    const std::string end = "</" + tag + ">";
    const std::size_t stop = text.find(end, start);
    if (start == std::string::npos || stop == std::string::npos)
        return;
    // The erase covers the element from its opening tag through its closing tag.
    text.erase(start, stop + end.size() - start);
}

} // namespace

std::string DialogStepTexts(bool rapidClickComments)
{
    // The dialog lines are listed p1, p10, p2, so ordering them as strings and ordering them as
    // numbers give different results.
    std::string texts = R"(    <dialogs>
      <chat>
        <p1 t="First"/>
        <p10 t="Tenth"/>
        <p2 t="Second"/>
      </chat>
    </dialogs>
    <comments>
      <scenes>
        <bench t="A bench."/>
        <gulls><a t="Gulls."/><b t="More gulls."/></gulls>
      </scenes>
)";
    if (rapidClickComments)
        texts += R"(      <rapid_clicks><calm t="Calm down."/><slow t="Slow down."/></rapid_clicks>
)";
    return texts + "    </comments>\n";
}

void InstallDialogStepTexts(const GameLogicHarness& harness, bool rapidClickComments)
{
    const std::filesystem::path path = harness.Install() / "data" / "texts" / "texts.xml";
    std::string text = ReadFile(path);
    // The sample's rapid_clicks element is removed first, so at most the new one remains. The new
    // texts go before the closing gameplay tag, after the sample's existing texts.
    Remove(text, "rapid_clicks");
    const std::size_t end = text.find("</gameplay>");
    if (end == std::string::npos)
        throw std::runtime_error("the sample's texts have no gameplay element");
    text.insert(end, DialogStepTexts(rapidClickComments));
    harness.Write("data/texts/texts.xml", text);
}

void InstallDialogStepLocations(const GameLogicHarness& harness)
{
    harness.AddStages({
        R"(<stage place="pier" scene_folder="pier" scene_file="pier.xml"/>)",
        R"(<stage place="dig" scene_folder="dig" scene_file="dig.xml" items_file="items.xml"
                  hints_file="hints.xml"/>)",
    });
    harness.Write("data/scenes/pier/pier.xml",
                  "<scene><layers>"
                  "<back position=\"0 0\" size=\"1024 768\" shader=\"location/back\"/>"
                  "<bench position=\"300 200\" size=\"100 40\" shader=\"location/lid\"/>"
                  "</layers><maps/><scripts/></scene>");
    harness.Write("data/scenes/dig/dig.xml",
                  "<scene><layers><back position=\"0 0\" size=\"1024 768\" "
                  "shader=\"location/back\"/></layers><maps/><scripts/></scene>");
    harness.Write("data/scenes/dig/items.xml", ItemsXml(2, 2));
    harness.Write("data/scenes/dig/hints.xml", "<hints/>");

    const std::filesystem::path quests =
        harness.Install() / "data" / "hint_system" / "quest_se.xml";
    std::string text = ReadFile(quests);
    const std::size_t end = text.find("</quests>");
    if (end == std::string::npos)
        throw std::runtime_error("the sample's quests have no end");
    // The dialog quest is inserted just before the closing quests tag, as the last place entry.
    text.insert(end, "  <pier><hear_chat type=\"dialog\" dialog=\"chat\"/></pier>\n");
    harness.Write("data/hint_system/quest_se.xml", text);

    // A 16 x 16 clip of 40 frames is generated in memory and written byte for byte as the clip
    // file.
    VideoSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.frames = 40;
    const GeneratedVideo video = MakeTheoraVideo(spec);
    harness.Write("data/video/clip.ogv", std::string(video.file.begin(), video.file.end()));
}

std::string RewardScoreXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<score>
  <bonus name="coin" points="10"/>
  <bonus name="gem" points="30" add_score="0"/>
  <plate name="medal" points="100" icon_name="medal_icon"/>
  <plate name="ribbon" points="5"/>
</score>
)";
}

} // namespace TestSupport
