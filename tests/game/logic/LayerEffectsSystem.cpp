/*
 * Sets up the offscreen scene system the layer-effect suites run on. Once the system is up, its
 * keeper gets the rain and snow strips and the splash shader. Load rebuilds a two-layer scene and
 * starts playing it: "back" is fixed at 800 x 600, and "fx" gets the caller's attributes plus a
 * position and size. Layer and Window reach "fx" of the current player, so they need a Load first.
 * LogCount counts this frame's log messages that contain a text.
 */
#include "tests/game/logic/LayerEffectsSystem.h"

#include "engine/core/MessageManager.h"
#include "game/logic/effects/Rain.h"
#include "game/logic/effects/RainSplashes.h"
#include "game/logic/effects/Snow.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/logic/LayerEffectFiles.h"

namespace TestSupport
{

LayerEffectsSystem::LayerEffectsSystem()
{
    // A system that failed to start gets no strips; tests see that through Ok().
    if (!m_system.Ok())
        return;
    AddEffectStrip(Keeper(), TheGame::Rain::kShader, 8, 8, kRainColour);
    AddEffectStrip(Keeper(), TheGame::Snow::kShader, 32, 32, kSnowColour);
    AddSplashShader(Keeper(), TheGame::RainSplashes::kDefaultShader, 4);
}

LayerEffectsSystem::~LayerEffectsSystem()
{
    m_player.reset();
}

void LayerEffectsSystem::Load(XmlAttributes attributes, const std::string& position,
                              const std::string& size)
{
    // The previous player goes before the new scene is loaded, so two players never exist at once.
    m_player.reset();
    SceneXml scene;
    scene.Layer("back", {{"position", "0 0"}, {"size", "800 600"}});
    // Position and size are appended after the caller's own attributes.
    attributes.emplace_back("position", position);
    attributes.emplace_back("size", size);
    scene.Layer("fx", attributes);
    m_player = m_system.Load(scene, &m_variables);
    m_player->Play();
}

SceneTools::SceneLayer& LayerEffectsSystem::Layer()
{
    return *m_player->GetLayer("fx");
}

ZephraEngine::GUIWindow& LayerEffectsSystem::Window()
{
    return *Layer().GetControl();
}

int LayerEffectsSystem::LogCount(const std::wstring& text)
{
    int count = 0;
    // Each message counts once, however many times the text appears in it.
    for (const ZephraEngine::LogMessage& message : Log().Log().GetFrameMessages())
        count += message.text.find(text) != std::wstring::npos ? 1 : 0;
    return count;
}

void LayerEffectsSystem::WriteFile(const std::string& relative, const std::string& bytes)
{
    m_system.Gui().Gui().Resources().Folder().WriteFile(relative, bytes);
}

} // namespace TestSupport
