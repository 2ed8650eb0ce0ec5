#pragma once

// What every sub-animation saves: its type id and the four frame flags.
// Kinds that save more derive from it.

#include <cstdint>

namespace SceneTools
{

class SceneSubAnimationState
{
public:
    explicit SceneSubAnimationState(std::uint32_t typeId) : typeId(typeId) {}
    virtual ~SceneSubAnimationState() = default;

    SceneSubAnimationState(const SceneSubAnimationState&) = delete;
    SceneSubAnimationState& operator=(const SceneSubAnimationState&) = delete;

    std::uint32_t typeId;
    bool initial = true;
    bool playing = false;
    bool wasPlaying = false;
    bool complete = false;
};

} // namespace SceneTools
