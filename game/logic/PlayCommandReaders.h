#pragma once

// How the frame reads two play commands whose values are more than a flag:
// the full-screen video's command words and a score pop-up's position.

#include <string>

#include "engine/core/Vector2.h"

namespace TheGame
{

// Words found anywhere in the value, as the scripts write them ("start
// loop fade", "restart", " stop"). "stopped", the state the frame itself
// writes back, is no stop.
struct VideoCommand
{
    bool start = false;
    bool stop = false;
    bool loop = false;
    bool fade = false;
};

VideoCommand ReadVideoCommand(const std::string& text);

// Two decimals separated by a blank; a missing number, or one that is not
// finite, reads 0.
ZephraEngine::Vector2 ReadBonusPosition(const std::string& text);

// A decimal as the video variables give it: fallback when the text is
// empty, else the number the text starts with (0 for none).
float ReadVideoNumber(const std::string& text, float fallback);

} // namespace TheGame
