#include "sample/SampleClicksContent.h"

#include <cstdint>

#include "sample/SampleFiles.h"

namespace SampleContent
{
namespace
{

// Short and distinct: a found thing rings high, a miss low.
constexpr SampleTone kTones[] = {
    {"ho_good_click", 880.0, kToneRate / 5},
    {"ho_bad_click", 196.0, kToneRate / 5},
    {"ho_puzzle_solved", 659.25, kToneRate / 5},
    {"key_turn", 440.0, kToneRate / 5},
};

} // namespace

std::string KeyDropZones()
{
    return R"(<drop_zones><lock sound="sounds/key_turn"/></drop_zones>)";
}

std::string ClicksTexts()
{
    return R"(    <comments>
      <item_misuse>
        <key><chest><c1 t="The chest has no keyhole"/></chest></key>
        <default>
          <c1 t="That does not work here"/>
          <c2 t="Not like this"/>
        </default>
      </item_misuse>
    </comments>
)";
}

std::string ClicksSoundsXml()
{
    return ToneSoundsXml(kTones);
}

void WriteClicksContent(const std::filesystem::path& folder)
{
    WriteTones(folder, kTones);
}

} // namespace SampleContent
