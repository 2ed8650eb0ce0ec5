#pragma once

#include <cstdint>
#include <string>

namespace VovizUrozez
{

// The dialog a gameplay was in when it was saved; the game logic's dialogs
// fill it and resume from it.
struct DialogState
{
    bool running = false;
    bool modal = false;
    std::string dialogName;
    std::int32_t phraseIndex = 0;
};

} // namespace VovizUrozez
