/*
 * Holds a fade's saved fields. Both alphas default to 1, so a freshly created state describes a
 * fully opaque layer.
 */
#pragma once

#include "scenes/SceneSubAnimationState.h"

namespace SceneTools
{

class SceneFadeSubAnimationState : public SceneSubAnimationState
{
public:
    SceneFadeSubAnimationState() : SceneSubAnimationState(0) {}

    float time = 0.0f;
    float alphaFrom = 1.0f;
    float alphaTo = 1.0f;
    bool loop = false;
    float start = 0.0f;

protected:
    std::unique_ptr<SceneSubAnimationState> CreateDefault() const override;
    std::uint32_t FixedBodySize() const override;
    void WriteBody(SceneStateRecordWriter& record) const override;
    void ReadBody(SceneStateRecordReader& fixed, ZephraEngine::FileBinary& stream) override;
};

} // namespace SceneTools
