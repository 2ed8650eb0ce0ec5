#pragma once

// Saved sounds of a scene and its muted groups; the scene-state file writes
// them.

#include <cstdint>
#include <string>
#include <vector>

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
    std::vector<SceneSoundState> sounds;
    // Ascending.
    std::vector<std::uint32_t> mutedGroups;
};

} // namespace SceneTools
