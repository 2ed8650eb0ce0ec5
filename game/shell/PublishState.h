#pragma once

// How a state the game publishes every frame is written into its variable.

#include <string>
#include <string_view>

namespace TheGame
{

// A value already equal to text is not written again (a script's own write
// is still overwritten). Inline, the write out of the way: called dozens of
// times a frame, and the value seldom changes.
inline void PublishState(std::string& variable, std::string_view text)
{
    if (std::string_view(variable) != text) [[unlikely]]
        variable.assign(text);
}

} // namespace TheGame
