/*
 * Holds a movement sub-animation's state as public fields (a control block, segment and range
 * indexes, a speed and the point list) that callers fill or read directly. The base is built with
 * 3, the number the scene player's "movement" query maps to. The protected overrides give the base
 * a fresh default instance, the fixed size and the body's reading and writing.
 */
#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "scenes/SceneAnimationControlBlock.h"
#include "scenes/SceneSubAnimationState.h"

namespace SceneTools
{

class SceneMovementSubAnimationState : public SceneSubAnimationState
{
public:
    SceneMovementSubAnimationState() : SceneSubAnimationState(3) {}

    SceneAnimationControlBlock control;
    std::uint32_t segmentFrom = 0;
    std::uint32_t segmentTo = 0;
    std::uint32_t rangeId = 0;
    std::uint32_t rangeFirst = 0;
    std::uint32_t rangeLast = 0;
    float speed = 0.0f;
    std::vector<ZephraEngine::Vector2> points;

protected:
    std::unique_ptr<SceneSubAnimationState> CreateDefault() const override;
    std::uint32_t FixedBodySize() const override;
    void WriteBody(SceneStateRecordWriter& record) const override;
    // With two or more points, a range, frame or segment outside them is
    // damage (FileError).
    void ReadBody(SceneStateRecordReader& fixed, ZephraEngine::FileBinary& stream) override;
};

} // namespace SceneTools
