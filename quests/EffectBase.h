#pragma once

namespace VovizUrozez
{

// A scene effect (rain, snow, sparkles...) the game makes from a layer's
// attributes; the owner steps it once a frame.
class EffectBase
{
public:
    EffectBase() = default;
    virtual ~EffectBase();

    EffectBase(const EffectBase&) = delete;
    EffectBase& operator=(const EffectBase&) = delete;

    // One frame of the effect; nothing in the base.
    virtual void Update(bool paused);
};

} // namespace VovizUrozez
