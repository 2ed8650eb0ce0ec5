#pragma once

// What the GUI sub-animation suites share: a scene loaded with a text tool
// and a variable manager the test fills, stepped frame by frame on the fake
// clock.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"

namespace GUITools
{
class GUITextTool;
}

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{
class SceneAnimation;
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace TestSupport
{

class GuiKindFixture : public testing::Test
{
protected:
    GuiKindFixture();
    ~GuiKindFixture() override;

    void SetUp() override { ASSERT_TRUE(m_system.Ok()); }

    // texts is the body of the texts file's root element. The scene plays.
    void Load(const SceneXml& scene, const std::string& texts = "");
    // One engine frame, then the scene's.
    void Frame(std::uint32_t milliseconds = 20);
    SceneTools::SceneLayer& Layer(const std::string& path) const;
    SceneTools::SceneAnimation& Animation(const std::string& path) const;
    // The layer's control.
    ZephraEngine::GUIWindow* Window(const std::string& path) const;
    template <typename Control>
    Control& ControlOf(const std::string& path) const
    {
        return dynamic_cast<Control&>(*Window(path));
    }
    void Play(const std::string& animation, const std::string& path);
    // Lines of this frame's log holding text.
    std::size_t LogLines(const std::wstring& text);

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
};

} // namespace TestSupport
