/*
 * Holds a follow-mouse animation's saved fields: its mode, home, offset, drop start and drop
 * progress. Two reserved words follow the mode in the record.
 */
#pragma once

#include "engine/core/Vector2.h"
#include "scenes/SceneSubAnimationState.h"

namespace SceneTools
{

class SceneFollowMouseSubAnimationState : public SceneSubAnimationState
{
public:
    SceneFollowMouseSubAnimationState() : SceneSubAnimationState(5) {}

    // A SceneFollowMouseSubAnimation::Mode value stored as its number.
    std::uint32_t mode = 0;
    ZephraEngine::Vector2 home;
    ZephraEngine::Vector2 offset;
    ZephraEngine::Vector2 dropStart;
    // Fraction of the drop flight, kept between 0 and 1 by Update.
    float dropProgress = 0.0f;

protected:
    std::unique_ptr<SceneSubAnimationState> CreateDefault() const override;
    // Two reserved words follow the mode: written 0, ignored.
    std::uint32_t FixedBodySize() const override;
    void WriteBody(SceneStateRecordWriter& record) const override;
    void ReadBody(SceneStateRecordReader& fixed, ZephraEngine::FileBinary& stream) override;
};

} // namespace SceneTools
