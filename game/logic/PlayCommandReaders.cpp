#include "game/logic/PlayCommandReaders.h"

#include <cmath>
#include <string_view>

#include "engine/core/StringUtils.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

constexpr std::string_view kStoppedState = "stopped";
constexpr std::string_view kPlayingState = "playing";

bool Has(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

} // namespace

VideoCommand ReadVideoCommand(const std::string& text)
{
    VideoCommand command;
    // The states the frame itself writes back, read every frame.
    if (text.empty() || text == kStoppedState || text == kPlayingState)
        return command;
    command.start = Has(text, "start");
    command.stop = Has(text, "stop") && text != kStoppedState;
    command.loop = Has(text, "loop");
    command.fade = Has(text, "fade");
    return command;
}

Vector2 ReadBonusPosition(const std::string& text)
{
    float numbers[2] = {0.0f, 0.0f};
    ParseFloats(text, numbers, 2);
    // A pop-up at infinity would never be seen, and NaN spreads into the
    // layer's whole transform.
    for (float& number : numbers)
        if (!std::isfinite(number))
            number = 0.0f;
    return {numbers[0], numbers[1]};
}

float ReadVideoNumber(const std::string& text, float fallback)
{
    if (text.empty())
        return fallback;
    float number = 0.0f;
    ParseFloats(text, &number, 1);
    return number;
}

} // namespace TheGame
