/*
 * Loads a scene and its texts into an in-memory system, plays it with a ScenePlayer and steps it
 * frame by frame. Load writes the texts file and the scene, then creates the text tool and the
 * player and starts playing. Frame advances the system, updates the player and ends the frame, in
 * that order. The lookups by layer path, and Play, use the player, so Load must come before any of
 * them. LogLines counts the current frame's log lines that contain a given text.
 */
#include "tests/scenes/GuiKindFixture.h"

#include "engine/core/MessageManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tools/GUITextTool.h"

namespace TestSupport
{

GuiKindFixture::GuiKindFixture() = default;
GuiKindFixture::~GuiKindFixture() = default;

void GuiKindFixture::Load(const SceneXml& scene, const std::string& texts)
{
    // The texts are wrapped in a <texts> root and written before the text tool and the player are
    // created.
    m_system.Gui().Gui().Resources().Folder().WriteFile("data/texts/texts.xml",
                                                        "<texts>" + texts + "</texts>");
    m_texts = std::make_unique<GUITools::GUITextTool>();
    m_system.Write(scene);
    // The player is created over the system's keeper, with the fixture's own text tool and
    // variables.
    m_player = std::make_unique<SceneTools::ScenePlayer>(kScenePlayerFile, m_system.Keeper(),
                                                         nullptr, m_texts.get(), nullptr,
                                                         &m_variables, nullptr, false);
    m_player->Play();
}

void GuiKindFixture::Frame(std::uint32_t milliseconds)
{
    // The system frame advances by the given milliseconds before the player updates, and EndFrame
    // comes last.
    m_system.Frame(milliseconds);
    m_player->Update();
    m_system.EndFrame();
}

SceneTools::SceneLayer& GuiKindFixture::Layer(const std::string& path) const
{
    // The result is dereferenced without a check, so path must name an existing layer.
    return *m_player->GetLayer(path);
}

SceneTools::SceneAnimation& GuiKindFixture::Animation(const std::string& path) const
{
    return *Layer(path).GetAnimation();
}

ZephraEngine::GUIWindow* GuiKindFixture::Window(const std::string& path) const
{
    return Layer(path).GetControl();
}

void GuiKindFixture::Play(const std::string& animation, const std::string& path)
{
    m_player->PlayAnimationOnLayer(animation, path);
}

std::size_t GuiKindFixture::LogLines(const std::wstring& text)
{
    std::size_t count = 0;
    // Each line counts at most once, however many times it contains text.
    for (const auto& line : ZephraEngine::MessageManager::instance->GetFrameMessages())
        count += line.text.find(text) != std::wstring::npos ? 1 : 0;
    return count;
}

} // namespace TestSupport
