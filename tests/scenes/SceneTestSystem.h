#pragma once

// What the scene player suites run on: the sprite suites' offscreen system
// (render, shader, model and GUI managers, data keeper, sprite manager,
// timers on a fake clock) on a 800 x 600 virtual screen, plus the
// DirectInput controls. Scene files are written into its base folder; input
// is scripted through the compat cursor and the controls' key states. A GUI
// point (x, y) is the back buffer's pixel (x, 599 - y).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/SceneXml.h"
#include "tests/tools/SpriteTestSystem.h"

namespace ZephraEngine
{
class Controls_DI8;
}

namespace SceneTools
{
class SceneEventManager;
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace TestSupport
{

inline constexpr const char* kScenePlayerFile = "data\\scenes\\scene.xml";

class SceneTestSystem
{
public:
    SceneTestSystem();
    ~SceneTestSystem();

    SceneTestSystem(const SceneTestSystem&) = delete;
    SceneTestSystem& operator=(const SceneTestSystem&) = delete;

    bool Ok() const { return m_sprites.Ok(); }
    SpriteTestSystem& Sprites() { return m_sprites; }
    ZephraEngine::Controls_DI8& Input() { return *m_controls; }
    ScopedLog& Log() { return m_sprites.Resources().Log(); }

    // Writes the scene at enginePath ("\" separators) under the base folder.
    void Write(const SceneXml& scene, const std::string& enginePath = kScenePlayerFile);
    // Writes the scene and plays it from kScenePlayerFile; no parent window.
    std::unique_ptr<SceneTools::ScenePlayer>
    Load(const SceneXml& scene, SceneTools::SceneVariableManager* variables = nullptr,
         SceneTools::SceneEventManager* events = nullptr, bool inGroup = false);
    // A one-colour picture registered as a shader under name.
    void MakeFlatShader(const std::string& name, std::uint32_t colour);

    void MoveTo(float x, float y);
    void Mouse(bool down);
    // The clock moves on, the timers, controls, GUI manager and sprites
    // step: what the engine does before the screens update.
    void Frame(std::uint32_t milliseconds = 20);
    void EndFrame();
    // The GUI drawn into a black back buffer and read back.
    void Draw();
    // 0xRRGGBB at GUI point (x, y).
    std::uint32_t At(float x, float y);
    std::array<std::size_t, 6> PoolSizes() { return m_sprites.PoolSizes(); }

private:
    SpriteTestSystem m_sprites;
    std::unique_ptr<ZephraEngine::Controls_DI8> m_controls;
};

} // namespace TestSupport
