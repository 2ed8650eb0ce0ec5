#pragma once

// An eye on a layer: a pupil picture that sits on a circle around the
// layer's origin, turned toward the cursor. The pupil exists only while the
// layer can be seen.

#include <string>

#include "engine/core/Vector2.h"
#include "quests/EffectBase.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame
{

class Eye : public VovizUrozez::EffectBase
{
public:
    static constexpr float kMinAlpha = 0.0001f;

    // No "image" aborts with "Eye images incorrect!".
    explicit Eye(SceneTools::SceneLayer& layer);
    ~Eye() override;

    // Follows the cursor even while paused. A transparent layer releases the
    // pupil; a picture that cannot be read (or a path outside the data)
    // aborts with "Eye image not found!".
    void Update(bool paused) override;

    // The pupil's window while it exists.
    ZephraEngine::GUIWindow* GetPupil() const { return m_pupil; }
    const ZephraEngine::Vector2& GetCentre() const { return m_centre; }

private:
    void CreatePupil();
    void ReleasePupil();

    ZephraEngine::GUIWindow* m_window;
    std::string m_image;
    float m_radius = 10.0f;
    ZephraEngine::GUIWindow* m_pupil = nullptr;
    ZephraEngine::Vector2 m_pupilSize;
    ZephraEngine::Vector2 m_centre;
};

} // namespace TheGame
