#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class Model;
}

namespace TheGame
{

// A private copy of a model whose frame animation serves as a motion curve:
// the animated translation (its first bone's position) is the offset. A
// missing model gives a curve that never plays and stays at (0, 0).
class MotionCurve
{
public:
    MotionCurve(const ZephraEngine::Model* source, float framesPerSecond);
    virtual ~MotionCurve();

    MotionCurve(const MotionCurve&) = delete;
    MotionCurve& operator=(const MotionCurve&) = delete;

    // From frame 0, playing once.
    void Restart();
    // One step by the frame time.
    void Advance();
    // Stopped at that frame (fractions blend).
    void SetFrame(float frame);

    bool IsPlaying() const;
    std::uint32_t GetFrameCount() const;
    ZephraEngine::Vector2 GetOffset() const;
    ZephraEngine::Model* GetModel() const { return m_model.get(); }

private:
    std::unique_ptr<ZephraEngine::Model> m_model;
};

} // namespace TheGame
