#pragma once

// A named script timer: it has run out once its elapsed time reaches its
// duration.

namespace SceneTools
{

class SceneTimer
{
public:
    SceneTimer() = default;
    virtual ~SceneTimer() = default;

    // minimum when maximum is (near) 0 or both (nearly) agree, else a draw
    // between them from the global generator.
    void SetDuration(float minimum, float maximum);
    void Advance(float step);
    bool HasRunOut() const { return duration <= elapsed; }

    float elapsed = 0.0f;
    float duration = 0.0f;
    // elapsed - duration as of the last advance.
    float overshoot = 0.0f;
};

} // namespace SceneTools
