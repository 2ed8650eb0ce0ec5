#pragma once

// One entry of a video's key-frame index: where decoding restarts and the
// time of the key frame found there.

#include <cstdint>

namespace ZephraEngine
{
class FileBinary;
}

namespace GameTools
{

struct KeyFrameRecord
{
    // 20 bytes in the index file.
    static constexpr std::uint32_t kFileSize = 20;

    // Offset in the video file of the Ogg page that starts with the key frame.
    std::uint32_t offset = 0;
    // Kept but not used by playback; the index writer fills them as it likes.
    std::uint32_t frame = 0;
    double extra = 0.0;
    // Start time of the key frame in seconds.
    float time = 0.0f;

    // Field by field; a short read throws FileError.
    void Read(ZephraEngine::FileBinary& stream);
};

} // namespace GameTools
