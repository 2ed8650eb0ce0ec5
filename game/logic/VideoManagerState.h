#pragma once

// The full-screen video of a location as it was when the player left: the
// manager's values and the player's own record, the whole ".fvs" file.

#include <cstdint>
#include <string>

#include "tools/VideoPlayerState.h"

namespace ZephraEngine
{
class FileBinary;
}

namespace TheGame
{

class VideoManagerState
{
public:
    static constexpr float kDefaultHeight = 528.0f;
    static constexpr float kDefaultY = 160.0f;

    VideoManagerState() = default;
    virtual ~VideoManagerState() = default;

    // Field by field, little-endian. Throws FileError (a string longer than
    // the engine's limit included).
    virtual void Save(ZephraEngine::FileBinary& file) const;
    // The whole record is read before any field changes, so a cut file
    // throws FileError and leaves the defaults. A height or y that is no
    // finite number reads as its default.
    virtual void Load(ZephraEngine::FileBinary& file);

    bool fadingIn = false;
    bool spareFlag = false;
    std::uint32_t stoppedFrames = 0;
    std::string stateText;
    std::string videoFile;
    std::string soundName;
    float height = kDefaultHeight;
    float y = kDefaultY;
    GameTools::VideoPlayerState player;
};

} // namespace TheGame
