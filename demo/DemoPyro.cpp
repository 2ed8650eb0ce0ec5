/*
 * Plays a copied particle effect file through the game's Pyro on a single "fx" layer and moves
 * that layer around a circle each frame. The constructor copies the effect under
 * data/scenes/common/particles and installs its own sprite manager as the global instance. It then
 * calls Load, which writes a one-layer scene, plays it and attaches a Pyro to the layer. Pressing
 * O toggles offset_movement and calls Load again. The destructor frees the Pyro and the scene
 * before clearing the global sprite manager.
 */
#include "demo/DemoPyro.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "compat/win32/FileSystem.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "game/logic/effects/Pyro.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{
namespace
{

// Must name the same file Load writes under m_base.
constexpr const char* kSceneFile = "data\\scenes\\demo_pyro.xml";
// The circle's centre, half of a 1024 × 768 screen.
constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;
constexpr float kRadius = 220.0f;

} // namespace

DemoPyro::DemoPyro(const std::wstring& folder, const std::string& effectFile)
    : m_base(compat::NativePath(folder)),
      m_name(std::filesystem::path(effectFile).filename().string())
{
    const std::filesystem::path particles = m_base / "data" / "scenes" / "common" / "particles";
    std::filesystem::create_directories(particles);
    // overwrite_existing lets a second run replace the earlier copy. Only the file name is kept,
    // and the scene text refers to the effect by that name.
    std::filesystem::copy_file(effectFile, particles / m_name,
                               std::filesystem::copy_options::overwrite_existing);
    m_sprites = std::make_unique<GameTools::SpriteManager>();
    // Set before Load builds the scene, and cleared in the destructor before the manager itself is
    // freed.
    GameTools::SpriteManager::instance = m_sprites.get();
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    Load();
    MessageManager::instance->Write(L"Pyro: '" + NarrowToWide(m_name) +
                                    L"' on a circling layer; P hides and shows it, O switches "
                                    L"offset_movement");
}

DemoPyro::~DemoPyro()
{
    // The Pyro refers to a layer of the scene, so it goes first. The scene then goes before the
    // keeper it was built with.
    m_pyro.reset();
    m_scene.reset();
    m_keeper.reset();
    GameTools::SpriteManager::instance = nullptr;
    m_sprites.reset();
}

void DemoPyro::Load()
{
    // The old Pyro points into the old scene, so it must be dropped before that scene is replaced.
    m_pyro.reset();
    m_scene.reset();
    // std::to_string writes six decimals, so the position reads "512.000000 384.000000".
    const std::string scene = "<scene><layers><fx position=\"" + std::to_string(kCentreX) + " " +
                              std::to_string(kCentreY) + "\" size=\"8 8\" effect_file=\"" + m_name +
                              "\" offset_movement=\"" + (m_offsetMovement ? "1" : "0") +
                              "\"/></layers><maps/></scene>";
    const std::filesystem::path path = m_base / "data" / "scenes" / "demo_pyro.xml";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << scene;
    out.close();
    // Testing after close catches a failure from opening, writing or the final flush.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    m_scene = std::make_unique<SceneTools::ScenePlayer>(kSceneFile, *m_keeper, nullptr, nullptr,
                                                        nullptr, m_variables.get(), nullptr, false);
    m_scene->Play();
    // The scene text always declares "fx", so the dereferenced layer exists.
    m_pyro = std::make_unique<TheGame::Pyro>(*m_scene->GetLayer("fx"), *m_variables);
}

void DemoPyro::Update(bool keys, float time)
{
    m_sprites->Update();
    GUIWindow& window = *m_scene->GetLayer("fx")->GetControl();
    if (keys && Controls::instance->IsKeyPressedOnce("P"))
        window.SetVisible(!window.IsOwnVisible());
    if (keys && Controls::instance->IsKeyPressedOnce("O"))
    {
        m_offsetMovement = !m_offsetMovement;
        // The reload destroys the scene that window belonged to. Returning skips every later use
        // of it, and the new scene is first updated next frame.
        Load();
        return;
    }
    // 0.8 radians per second, so one circuit takes about 7.85 seconds.
    window.SetPosition(
        {kCentreX + kRadius * std::cos(time * 0.8f), kCentreY + kRadius * std::sin(time * 0.8f)});
    m_scene->Update();
    m_pyro->Update(false);
    // Rendered last, after the scene and the Pyro have moved this frame.
    m_sprites->Render();
}

} // namespace QuillmoraDemo
