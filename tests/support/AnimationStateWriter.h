#pragma once

// Writes the animation state record of scene-state files from its layout
// (little-endian, 28 bytes), with a damage option.

#include <cstdint>
#include <string>

namespace TestSupport
{

struct AnimationStateRecord
{
    float speed = 0.0f;
    float time = 0.0f;
    // Raw bytes, so a test can store values other than 0 and 1.
    std::uint8_t loop = 0;
    std::uint8_t interpolate = 1;
    std::uint8_t playing = 0;
    std::uint8_t finished = 0;
    std::uint32_t rangeId = 0xFFFFFFFF;
    std::uint32_t currentFrame = 0;
    std::uint32_t nextFrame = 0;
    float blend = 0.0f;
};

enum class AnimationStateDamage
{
    None,
    Short, // the last byte cut off: 27 bytes
};

std::string MakeAnimationState(const AnimationStateRecord& record,
                               AnimationStateDamage damage = AnimationStateDamage::None);

} // namespace TestSupport
