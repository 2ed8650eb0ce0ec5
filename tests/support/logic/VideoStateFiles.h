#pragma once

// The full-screen video's ".fvs" record written byte by byte from the
// format (not through the game's writer): the manager's fields, then the
// player's 36-byte state. Fields hold raw values, so flag bytes other than
// 0 and 1, NaN sizes and string counts that lie can be written.

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport
{

struct FvsRecord
{
    std::uint8_t fadingIn = 0;
    std::uint8_t spareFlag = 0;
    std::uint32_t stoppedFrames = 0;
    std::string stateText;
    std::string videoFile;
    std::string soundName;
    float height = 528.0f;
    float y = 160.0f;
    // The player's record.
    std::uint8_t loop = 0;
    std::uint8_t reserved = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    float speed = 0.0f;
    double colourTime = 0.0;
    double alphaTime = 0.0;
    std::uint8_t hasColour = 0;
    std::uint8_t hasAlpha = 0;
    std::int32_t playerState = 0;
    // A count byte written in place of the right one for the state text,
    // followed by the text without its zero (-1: the right count,
    // characters + 1, and the zero).
    int stateTextCount = -1;
};

// The record's bytes.
std::string MakeFvs(const FvsRecord& record);
// The offset just past each of the record's 18 fields, in order: where a
// cut file ends.
std::vector<std::size_t> FvsFieldEnds(const FvsRecord& record);

} // namespace TestSupport
