#pragma once

#include <string>

#include "scenes/SceneAnimationControlBlock.h"
#include "scenes/SceneSubAnimationState.h"

namespace SceneTools
{

// Also the shader kind's state, whose record has the same layout.
class SceneModelSubAnimationState : public SceneSubAnimationState
{
public:
    SceneModelSubAnimationState() : SceneSubAnimationState(1) {}

    // The control block and its current range.
    void SaveControl(const ZephraEngine::AnimationControl& control);
    // The saved range defined and made current, time 0, then the block.
    void ApplyControl(ZephraEngine::AnimationControl& control) const;

    SceneAnimationControlBlock control;
    std::uint32_t rangeId = 0;
    std::uint32_t rangeFirst = 0;
    std::uint32_t rangeLast = 0;
    bool counted = false;
    std::uint32_t count = 0;
    std::uint32_t done = 0;
    // The own model's (for a shader, the shader's); empty when none.
    std::string name;

protected:
    explicit SceneModelSubAnimationState(std::uint32_t typeId) : SceneSubAnimationState(typeId) {}

    std::unique_ptr<SceneSubAnimationState> CreateDefault() const override;
    std::uint32_t FixedBodySize() const override;
    void WriteBody(SceneStateRecordWriter& record) const override;
    void ReadBody(SceneStateRecordReader& fixed, ZephraEngine::FileBinary& stream) override;
};

} // namespace SceneTools
