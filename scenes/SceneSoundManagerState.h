#pragma once

// Saved sounds of a scene and its muted groups; the scene-state file writes
// them.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

struct SceneSoundState
{
    std::string name;
    std::uint32_t group = 0;
    // Seconds; only for sounds whose catalogue entry saves its state.
    float position = 0.0f;
};

struct SceneSoundManagerState
{
    // u32 count and the entries, u32 count and the muted groups, one
    // reserved byte.
    void Write(ZephraEngine::FileBinary& stream) const;
    // The lists are replaced only once the whole block was read. Throws
    // FileError.
    void Read(ZephraEngine::FileBinary& stream);

    std::vector<SceneSoundState> sounds;
    // Ascending.
    std::vector<std::uint32_t> mutedGroups;
};

} // namespace SceneTools
