#pragma once

// Writes Ogg Theora test videos through libtheora's own encoder, with the
// key-frame index beside them, and the damaged and foreign files the video
// tests need. Every key frame starts an Ogg page, so its page offset is
// where a seek may restart; the encoder adds key frames of its own, so
// tests take the list from here rather than assume it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"

namespace TestSupport
{

// One frame to encode: the encoded size (multiples of 16), 4:2:0, top row
// first; the chroma planes are half size each way. The picture starts at
// pictureX, pictureY.
struct YuvFrame
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pictureX = 0;
    std::uint32_t pictureY = 0;
    std::vector<std::uint8_t> y;
    std::vector<std::uint8_t> u;
    std::vector<std::uint8_t> v;

    void Fill(std::uint8_t luma, std::uint8_t cb = 128, std::uint8_t cr = 128);
    // Luma of the rows [top, bottom) of the picture.
    void FillRows(std::uint32_t top, std::uint32_t bottom, std::uint8_t luma);
    void FillColumns(std::uint32_t left, std::uint32_t right, std::uint8_t luma);
};

struct VideoSpec
{
    // The visible picture and where it starts (from the top left); the
    // encoded frame is rounded up to 16 around both.
    std::uint32_t width = 64;
    std::uint32_t height = 48;
    std::uint32_t pictureX = 0;
    std::uint32_t pictureY = 0;
    std::uint32_t frames = 30;
    std::uint32_t fps = 10;
    // Forced key-frame interval.
    std::uint32_t keyInterval = 10;
    // Fills each frame; by default a grey level that rises with the frame.
    std::function<void(std::uint32_t frame, YuvFrame&)> content;
    // A damaged packet (first byte with bit 7 set, valid page CRC) is put in
    // before the packet of this frame; -1 for none.
    std::int32_t damagedBeforeFrame = -1;
    std::uint32_t serial = 1234;
};

struct GeneratedKeyFrame
{
    std::uint32_t frame = 0;
    // Byte offset of the Ogg page that starts with the key frame.
    std::uint32_t offset = 0;
    // Start time, frame / fps.
    float time = 0.0f;
};

struct GeneratedVideo
{
    Bytes file;
    std::vector<GeneratedKeyFrame> keyFrames;
};

GeneratedVideo MakeTheoraVideo(const VideoSpec& spec);

enum class IndexVariant
{
    Good,
    LengthOff, // the length field one more than the file
    BadMagic,  // "ZEVKX"
    Version101,
    NoRecords,     // a count of 0
    CountPastFile, // a count larger than the records stored
    OffsetPastEnd, // every record points beyond the video
};

// The ".vkf" index of the key frames: <I length> "ZEVKF" <I 100> <I n>,
// then n records {<I offset> <I frame> <d 0.0> <f time>}.
Bytes MakeVideoIndex(const std::vector<GeneratedKeyFrame>& keyFrames,
                     IndexVariant variant = IndexVariant::Good);
// An Ogg file of one stream whose first packet is not a Theora header.
Bytes MakeNonTheoraOgg();

// Where a tool's video keeps its index: the file's extension, if it has one,
// replaced by ".vkf" (clip.ogv, clip.vkf). The demo looks there, so the
// index it copies beside its own "video.ogv" is found by the player.
std::string VideoIndexPath(const std::string& video);

} // namespace TestSupport
