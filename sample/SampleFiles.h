#pragma once

// Writing the sample's files: folders made on the way, a failure thrown.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "tests/support/ImageFixtures.h"

namespace SampleContent
{

// Throws std::runtime_error when the file cannot be written.
void WriteText(const std::filesystem::path& path, const std::string& text);
void WriteBytes(const std::filesystem::path& path, const TestSupport::Bytes& bytes);

// A short tone the sample plays as the sound "sounds/<name>", kept as
// "data\audio\sounds\<name>.ogg"; frames at kToneRate.
struct SampleTone
{
    const char* name;
    double frequency;
    std::uint32_t frames;
};
inline constexpr std::uint32_t kToneRate = 22050;

// The tones' entries inside audio.xml's "sounds".
std::string ToneSoundsXml(std::span<const SampleTone> tones);
void WriteTones(const std::filesystem::path& folder, std::span<const SampleTone> tones);

} // namespace SampleContent
