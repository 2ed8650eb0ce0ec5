#pragma once

// A found hidden object lifting off the scene and flying along a curve to
// its entry of the list, trailed by particles; the entry pulses on landing.
// The game logic deletes a fly once it is done.

#include <cstdint>
#include <memory>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class GUIWindow;
class ParticleSystem;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
class Spline;
} // namespace GameTools

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace VovizUrozez
{
class Group;
}

namespace TheGame
{

class GroupTitle;

class HoItemFly
{
public:
    static constexpr float kLiftOff = 0.98f;
    static constexpr float kSpeed = 1200.0f;
    static constexpr float kSwing = 30.0f;
    static constexpr float kDoneAfter = 1.0f;
    static constexpr float kSampleLength = 5.0f;
    static constexpr std::int32_t kFlyLayer = 5000;

    // The layer must have a sprite; the title must outlive the fly.
    HoItemFly(GameTools::SoundCatalogue* sounds, SceneTools::ScenePlayer& scene,
              GameTools::DataKeeper& keeper, VovizUrozez::Group& group, GroupTitle& title,
              SceneTools::SceneLayer& layer, ZephraEngine::GUIWindow* parent);
    // The item is gone from the scene; its window goes back where it was.
    virtual ~HoItemFly();

    HoItemFly(const HoItemFly&) = delete;
    HoItemFly& operator=(const HoItemFly&) = delete;

    void Update();

    // The item's GUI layer in front of its entry: 64-bit, clamped to int32.
    static std::int32_t LayerInFront(std::int32_t layer, float depth, float targetDepth);

    bool IsDone() const { return m_done; }
    bool HasLanded() const { return m_landed; }
    VovizUrozez::Group& GetGroup() const { return m_group; }
    float GetTime() const { return m_time; }
    float GetFlightTime() const;
    const GameTools::Spline& GetPath() const { return *m_path; }
    ZephraEngine::ParticleSystem* GetParticles() const { return m_particles; }
    ZephraEngine::GUIWindow* GetFlyWindow() const { return m_flyWindow; }
    const ZephraEngine::Vector2& GetControlPoint(std::size_t index) const
    {
        return m_points[index];
    }

private:
    void PlaySound(const char* name) const;

    GameTools::SoundCatalogue* m_sounds;
    SceneTools::ScenePlayer& m_scene;
    SceneTools::SceneLayer& m_layer;
    VovizUrozez::Group& m_group;
    GroupTitle& m_title;
    ZephraEngine::GUIWindow* m_flyWindow = nullptr;
    ZephraEngine::GUIWindow* m_oldParent = nullptr;
    std::unique_ptr<GameTools::Spline> m_path;
    ZephraEngine::Vector2 m_points[4];
    ZephraEngine::ParticleSystem* m_particles = nullptr;
    float m_time = 0.0f;
    bool m_landed = false;
    bool m_done = false;
    bool m_flySoundPlayed = false;
};

} // namespace TheGame
