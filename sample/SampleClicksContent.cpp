#include "sample/SampleClicksContent.h"

#include <cstdint>

#include "sample/SampleFiles.h"
#include "tests/support/SoundFileWriter.h"

namespace SampleContent
{
namespace
{

constexpr std::uint32_t kRate = 22050;

struct Tone
{
    const char* name;
    double frequency;
};

// Short and distinct: a found thing rings high, a miss low.
constexpr Tone kTones[] = {
    {"ho_good_click", 880.0},
    {"ho_bad_click", 196.0},
    {"ho_puzzle_solved", 659.25},
    {"key_turn", 440.0},
};

} // namespace

std::string KeyDropZones()
{
    return R"(<drop_zones><chest_lock sound="sounds/key_turn"/></drop_zones>)";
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
    std::string text;
    for (const Tone& tone : kTones)
        text +=
            "    <" + std::string(tone.name) + " file_name=\"sounds\\" + tone.name + ".ogg\"/>\n";
    return text;
}

void WriteClicksContent(const std::filesystem::path& folder)
{
    const std::filesystem::path sounds = folder / "data" / "audio" / "sounds";
    for (const Tone& tone : kTones)
        WriteText(sounds / (std::string(tone.name) + ".ogg"),
                  TestSupport::MakeOgg(
                      2, kRate, TestSupport::SineSamples(2, kRate, kRate / 5, tone.frequency)));
}

} // namespace SampleContent
