#pragma once

#include <string>

namespace TheGame
{

// What the game logic wants from the music: the music box's playlist by
// name, and whether it is paused. The sounds screen acts on it.
class MusicManager
{
public:
    virtual ~MusicManager() = default;

    std::string playlist;
    bool musicPaused = false;
};

} // namespace TheGame
