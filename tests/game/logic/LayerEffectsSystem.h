#pragma once

// What the layer-effect suites run on: the scene suites' offscreen system
// (800 x 600, fake clock) with the rain, snow and splash strips in its
// keeper and a scene of one effect layer "fx" (plus "back", behind it).

#include <cstdint>
#include <memory>
#include <string>

#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace TestSupport
{

// The strips' colours.
inline constexpr std::uint32_t kRainColour = 0xFFFFFF;
inline constexpr std::uint32_t kSnowColour = 0xFFFFFF;

class LayerEffectsSystem
{
public:
    LayerEffectsSystem();
    ~LayerEffectsSystem();

    LayerEffectsSystem(const LayerEffectsSystem&) = delete;
    LayerEffectsSystem& operator=(const LayerEffectsSystem&) = delete;

    bool Ok() const { return m_system.Ok(); }
    SceneTestSystem& System() { return m_system; }
    GameTools::DataKeeper& Keeper() { return m_system.Keeper(); }
    SceneTools::SceneVariableManager& Variables() { return m_variables; }
    ScopedLog& Log() { return m_system.Log(); }
    // Lines of the frame list that contain text.
    int LogCount(const std::wstring& text);

    // The scene with "fx" at position of size (other attributes as given).
    void Load(XmlAttributes attributes, const std::string& position = "100 50",
              const std::string& size = "200 100");
    SceneTools::SceneLayer& Layer();
    ZephraEngine::GUIWindow& Window();
    // A file under the base folder ("/" separators).
    void WriteFile(const std::string& relative, const std::string& bytes);

    // A frame of that many milliseconds, then step (the effects' updates).
    template <typename Step>
    void Frame(std::uint32_t milliseconds, Step step)
    {
        m_system.Frame(milliseconds);
        step();
        m_system.EndFrame();
    }
    void Draw() { m_system.Draw(); }
    std::uint32_t At(float x, float y) { return m_system.At(x, y); }

private:
    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
};

} // namespace TestSupport
