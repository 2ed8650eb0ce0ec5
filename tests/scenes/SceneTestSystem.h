#pragma once

// What the scene player suites run on: the GUI suites' offscreen system
// (render, shader, model and GUI managers, DirectInput controls, timers on a
// fake clock) on a 800 x 600 virtual screen, with a data keeper and the
// sprite manager. Scene files are written into its base folder. A GUI point
// (x, y) is the back buffer's pixel (x, 599 - y).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/GuiControlsSystem.h"
#include "tests/support/SceneXml.h"
#include "tests/support/TexturePackWriter.h"

namespace GameTools
{
class DataKeeper;
class SpriteManager;
} // namespace GameTools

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

    bool Ok() const { return m_gui.Ok(); }
    GuiControlsSystem& Gui() { return m_gui; }
    GameTools::DataKeeper& Keeper() { return *m_keeper; }
    ScopedLog& Log() { return m_gui.Gui().Resources().Log(); }

    // Writes the scene at enginePath ("\" separators) under the base folder.
    void Write(const SceneXml& scene, const std::string& enginePath = kScenePlayerFile);
    // Writes the scene and loads it from kScenePlayerFile; no parent window.
    std::unique_ptr<SceneTools::ScenePlayer>
    Load(const SceneXml& scene, SceneTools::SceneVariableManager* variables = nullptr,
         SceneTools::SceneEventManager* events = nullptr, bool inGroup = false);
    // The text of the FatalError the call ends with, or "(no abort)".
    static std::wstring AbortMessage(const std::function<void()>& call);
    // The same for loading the scene; a scene that loads is dropped again.
    std::wstring LoadFailure(const SceneXml& scene);
    // A one-colour picture registered as a shader under name.
    void MakeFlatShader(const std::string& name, std::uint32_t colour);
    // packs\<name>.gtp with one atlas of width x height, registered in the
    // keeper under name.
    void MakePack(const std::string& name, const std::vector<PackLayerSpec>& layers,
                  std::uint32_t width, std::uint32_t height);

    void MoveTo(float x, float y) { m_gui.MoveTo(x, y); }
    void Mouse(bool down) { m_gui.Mouse(down); }
    // The clock moves on, the timers, controls, GUI manager and sprites
    // step: what the engine does before the screens update.
    void Frame(std::uint32_t milliseconds = 20);
    void EndFrame() { m_gui.EndFrame(); }
    // The GUI drawn into a black back buffer and read back.
    void Draw();
    // 0xRRGGBB at GUI point (x, y).
    std::uint32_t At(float x, float y);
    // Windows, buttons, check boxes, sliders, labels, edit boxes.
    std::array<std::size_t, 6> PoolSizes();

private:
    GuiControlsSystem m_gui;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
};

} // namespace TestSupport
