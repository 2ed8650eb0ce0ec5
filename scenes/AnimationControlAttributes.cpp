/*
 * Reads the frames, speed and count attributes of a scene node for an animation control. Written
 * gives an attribute's raw text, or empty when it is unset. ReadSceneSpeed treats any blank inside
 * the trimmed value as the sign of a two-number range.
 */
#include "scenes/AnimationControlAttributes.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/IntPoint.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "engine/resources/AnimationControl.h"

namespace SceneTools
{

namespace
{

std::string Written(SceneNode& node, const char* name)
{
    const char* value = node.GetAttribute(name);
    return value != nullptr ? value : "";
}

std::string Trimmed(std::string text)
{
    ZephraEngine::TrimLeft(text);
    ZephraEngine::TrimRight(text);
    return text;
}

bool HasBlank(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), ZephraEngine::IsNarrowSpace);
}

} // namespace

void ReadSceneFrames(SceneNode& node, const SceneVariableManager& variables,
                     ZephraEngine::AnimationControl& control)
{
    if (!node.HasAttribute("frames"))
        return;
    ZephraEngine::IntPoint frames;
    ReadSceneIntPair(node, "frames", variables, frames);
    // Example: frames="-1 -1" on a 30-frame control gives range 0 as (0, 29).
    const std::uint32_t first = frames.x == -1 ? 0 : static_cast<std::uint32_t>(frames.x);
    const std::uint32_t last =
        frames.y == -1 ? control.GetFrameCount() - 1 : static_cast<std::uint32_t>(frames.y);
    // Range 0 is overwritten, made current and rewound to time 0, so a running animation restarts
    // at its first frame.
    control.SetRange(0, first, last);
    control.rangeId = 0;
    control.time = 0.0f;
}

bool ReadSceneSpeed(SceneNode& node, const SceneVariableManager& variables, bool resolveFirst,
                    float& speed)
{
    if (!node.HasAttribute("speed"))
        return false;
    const std::string written = Written(node, "speed");
    std::string value;
    bool twoNumbers = false;
    // Example: speed="%s%" with s holding "2 4" draws between 2 and 4 only with resolveFirst.
    // Without it no blank is seen, and atof reads just 2.
    if (resolveFirst)
    {
        value = Trimmed(ParseSceneValue(written, variables));
        twoNumbers = HasBlank(value);
    }
    else
    {
        const std::string trimmed = Trimmed(written);
        twoNumbers = HasBlank(trimmed);
        value = ParseSceneValue(trimmed, variables);
    }
    if (twoNumbers)
    {
        const ZephraEngine::Vector2 range = ZephraEngine::ParseVec2(value);
        speed = ZephraEngine::RandomBetween(range.x, range.y);
    }
    else
    {
        // atof gives 0 for text that does not start with a number.
        speed = static_cast<float>(std::atof(value.c_str()));
    }
    return true;
}

std::optional<std::uint32_t> ReadWrittenCount(SceneNode& node)
{
    if (!node.HasAttribute("count"))
        return std::nullopt;
    return ZephraEngine::StrToUInt32(Written(node, "count"));
}

} // namespace SceneTools
