#pragma once

// A video player's saved state: the 36-byte record that scene and game
// state files carry.

#include <cstdint>

namespace ZephraEngine
{
class FileBinary;
}

namespace GameTools
{

class VideoPlayerState
{
public:
    static constexpr std::uint32_t kFileSize = 36;

    VideoPlayerState() = default;
    virtual ~VideoPlayerState() = default;

    // Field by field, little-endian, no padding; the stream's FileError
    // passes on.
    virtual void Save(ZephraEngine::FileBinary& file) const;
    virtual void Load(ZephraEngine::FileBinary& file);

    bool loop = false;
    // The reserved fields are written as read and never set.
    bool reserved = false;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    // 0 in a new record, until a player fills it.
    float speed = 0.0f;
    double colourTime = 0.0;
    double alphaTime = 0.0;
    bool hasColour = false;
    bool hasAlpha = false;
    // 3 playing, 4 paused, 5 stopped, 0 never started.
    std::int32_t state = 0;
};

} // namespace GameTools
