#include "sample/SampleFiles.h"

#include <fstream>
#include <stdexcept>

#include "tests/support/SoundFileWriter.h"

namespace SampleContent
{

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const std::filesystem::path& path, const TestSupport::Bytes& bytes)
{
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

std::string ToneSoundsXml(std::span<const SampleTone> tones)
{
    std::string text;
    for (const SampleTone& tone : tones)
        text +=
            "    <" + std::string(tone.name) + " file_name=\"sounds\\" + tone.name + ".ogg\"/>\n";
    return text;
}

void WriteTones(const std::filesystem::path& folder, std::span<const SampleTone> tones)
{
    const std::filesystem::path sounds = folder / "data" / "audio" / "sounds";
    for (const SampleTone& tone : tones)
        WriteText(
            sounds / (std::string(tone.name) + ".ogg"),
            TestSupport::MakeOgg(
                2, kToneRate, TestSupport::SineSamples(2, kToneRate, tone.frames, tone.frequency)));
}

} // namespace SampleContent
