#pragma once

// A found extras-puzzle piece flying from where it lay to the corner of the
// screen along a curve through the screen's centre, trailed by particles,
// then fading out. The game logic updates it until it has finished and
// then destroys it.

#include <cstdint>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
class ParticleSystem;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
}

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame
{

class CollectionPieceFly
{
public:
    static constexpr const char* kTrail = VovizUrozez::Content::kItemFlyTrail;
    // Where the piece's centre lands, in GUI units.
    static constexpr ZephraEngine::Vector2 kEndPoint{66.0f, 84.0f};
    // The curve's control point: the middle of the 1024 x 768 screen.
    static constexpr ZephraEngine::Vector2 kControlPoint{512.0f, 384.0f};
    static constexpr float kFadeSpeed = 2.0f;
    static constexpr float kTrailInFront = 0.00001f;

    enum State : std::int32_t
    {
        STATE_FLYING = 1,
        STATE_FADING = 2,
    };

    CollectionPieceFly() = default;
    // Destroys a fly that is still running.
    ~CollectionPieceFly();

    CollectionPieceFly(const CollectionPieceFly&) = delete;
    CollectionPieceFly& operator=(const CollectionPieceFly&) = delete;

    // The piece layer must have a sprite and outlive the fly; it moves into
    // targetWindow and can no longer be clicked.
    void Start(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* targetWindow,
               SceneTools::SceneLayer& piece);
    // Once a frame; nothing once finished.
    void Update();
    // The piece at the end point, hidden.
    void Finish();
    // Finish, then the trail is released.
    void Destroy();

    std::int32_t GetState() const { return m_state; }
    bool IsFinished() const { return m_finished; }
    float GetProgress() const { return m_t; }
    const ZephraEngine::Vector2& GetStartPoint() const { return m_start; }
    const ZephraEngine::Vector2& GetEndPoint() const { return m_end; }
    const ZephraEngine::Vector2& GetPieceSize() const { return m_pieceSize; }
    ZephraEngine::ParticleSystem* GetTrail() const { return m_trail; }
    SceneTools::SceneLayer* GetPiece() const { return m_piece; }
    // Only for tests of the state check.
    void SetState(std::int32_t state) { m_state = state; }

private:
    // The control the player could click: the layer's, else its sprite's.
    ZephraEngine::GUIWindow* ClickWindow() const;
    void Prepare();

    std::int32_t m_state = STATE_FLYING;
    bool m_finished = false;
    float m_t = 0.0f;
    ZephraEngine::Vector2 m_start;
    ZephraEngine::Vector2 m_end;
    float m_speed = 1.0f;
    SceneTools::SceneLayer* m_piece = nullptr;
    ZephraEngine::Vector2 m_pieceSize;
    ZephraEngine::GUIWindow* m_targetWindow = nullptr;
    ZephraEngine::ParticleSystem* m_trail = nullptr;
};

} // namespace TheGame
