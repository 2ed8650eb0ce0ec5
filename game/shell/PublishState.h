#pragma once

// How a state the game publishes every frame is written into its variable.

#include <string>
#include <string_view>

namespace TheGame
{

// The write itself, out of line: the states seldom change.
[[gnu::cold, gnu::noinline]] inline void WriteState(std::string& variable, std::string_view text)
{
    variable.assign(text);
}

// A value already equal to text is not written again (a script's own write
// is still overwritten). Inline: called dozens of times a frame.
inline void PublishState(std::string& variable, std::string_view text)
{
    if (std::string_view(variable) != text) [[unlikely]]
        WriteState(variable, text);
}

} // namespace TheGame
