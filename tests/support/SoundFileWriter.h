#pragma once

// Writes RIFF WAVE and Ogg Vorbis files from their formats, independently of
// the engine's readers, with damage options for the readers' failure paths.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport
{

struct WavChunk
{
    std::string id; // four characters
    std::string body;
    // Written in place of the body's length (the body stays as given).
    std::optional<std::uint32_t> sizeField;
    // An odd-sized body is followed by RIFF's pad byte unless this is false,
    // as some writers leave it out.
    bool padded = true;
};

struct WavFormat
{
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bits = 16;
};

// "RIFF", the size field (the bytes after it unless given), "WAVE", then the
// chunks one after another, each odd-sized one padded to an even offset
// unless it says otherwise.
std::string MakeWav(const std::vector<WavChunk>& chunks,
                    std::optional<std::uint32_t> riffSize = std::nullopt,
                    const std::string& riff = "RIFF", const std::string& wave = "WAVE");
// The 16-byte "fmt " body; bytes per second and block align follow from it.
std::string WavFormatBody(const WavFormat& format);
WavChunk WavFormatChunk(const WavFormat& format);
// A plain PCM file: "fmt " then "data".
std::string MakePcmWav(const WavFormat& format, const std::string& pcm);

// Little-endian 16-bit samples.
std::string Int16Bytes(const std::vector<std::int16_t>& samples);
// Interleaved 16-bit samples of a sine per channel (channel c at
// frequency * (c + 1)), at 0.5 of full scale.
std::vector<std::int16_t> SineSamples(std::uint32_t channels, std::uint32_t sampleRate,
                                      std::uint32_t frames, double frequency);

// Ogg Vorbis of interleaved 16-bit samples, encoded with libvorbisenc at
// the given quality (-0.1 to 1) with the given stream serial: the same
// samples give the same bytes. Files of different serials put one after
// another make a chained file.
std::string MakeOgg(std::uint32_t channels, std::uint32_t sampleRate,
                    const std::vector<std::int16_t>& samples, float quality = 0.4f, int serial = 1);

// Decodes Ogg Vorbis bytes with vorbisfile alone to interleaved 16-bit
// samples; empty when the bytes are not Ogg Vorbis.
std::vector<std::int16_t> DecodeOgg(const std::string& bytes, std::uint32_t* channels = nullptr,
                                    std::uint32_t* sampleRate = nullptr);

} // namespace TestSupport
