/*
 * Runs one minigame type the way a location would, from a kit folder copied into the working
 * folder. The constructor builds the sprite manager, keeper, profile, scene group and minigame
 * manager, plays the workshop scene, registers the game on its host layer, sets the variables
 * demo.xml lists and enables the host, which opens the game. Each Update advances sprites and
 * scenes, applies S and C, updates the manager and renders the sprites last.
 */
#include "demo/DemoKitMiniGame.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "compat/win32/FileSystem.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "framework/ProfileBase.h"
#include "game/minigames/MiniGamesFactory.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGamesManager.h"
#include "quests/ProfileHOG.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace QuillmoraDemo
{

namespace
{

// Relative paths, the same in every kit; the host layer serves both as the game's layer and as its
// click area.
constexpr const char* kSceneFile = "data\\scenes\\workshop\\workshop.xml";
constexpr const char* kResources = "data\\scenes\\workshop\\resources.xml";
constexpr const char* kDemoFile = "data\\demo.xml";
constexpr const char* kHostLayer = "host";

} // namespace

// With the error_code overloads a missing kit folder gives an empty list instead of an exception,
// and entries that are not folders are skipped.
std::vector<std::string> DemoKitMiniGame::Types()
{
    std::vector<std::string> types;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QM_DEMO_MINIGAMES_FOLDER, error))
    {
        if (entry.is_directory(error))
            types.push_back(entry.path().filename().string());
    }
    std::sort(types.begin(), types.end());
    return types;
}

DemoKitMiniGame::DemoKitMiniGame(const std::wstring& folder, const std::string& type)
{
    // The kit holds data\...; the same paths serve every type.
    CopyFolderTo(NarrowToWide(std::string(QM_DEMO_MINIGAMES_FOLDER) + "/" + type), folder);

    m_sprites = std::make_unique<GameTools::SpriteManager>();
    // The global instance is set before the scenes are built and cleared in the destructor before
    // its object is freed.
    GameTools::SpriteManager::instance = m_sprites.get();
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_keeper->AddResourceFile(kResources, true);

    // ProfileHOG keeps its files in a folder it does not make.
    compat::MakeFolder(folder + L"\\profiles");
    m_profile = std::make_unique<VovizUrozez::ProfileHOG>(
        folder + L"\\profiles", GameFramework::ProfileBase::kModeCreate, L"minigame");
    m_profile->Reset(GameFramework::ProfileBase::kModeCreate);
    SceneTools::SceneVariableManager& variables = m_profile->GetCurrentGameplay().GetVariables();
    m_events = std::make_unique<SceneTools::SceneEventManager>();
    m_scenes = std::make_unique<SceneTools::ScenePlayersGroup>(*m_keeper, nullptr, nullptr,
                                                               variables, *m_events);
    m_location = &m_scenes->AddScene(kSceneFile, nullptr, "workshop");
    m_location->Play();
    // The manager is given *m_levels and the code below dereferences demo, so both files must
    // parse.
    GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", m_levels);
    m_factory = std::make_unique<TheGame::MiniGamesFactory>();
    m_miniGames = std::make_unique<VovizUrozez::MiniGamesManager>(*m_keeper, *m_keeper, *m_levels,
                                                                  *m_factory, variables, *m_scenes,
                                                                  nullptr, nullptr, *m_profile);
    // The minigame's name, and the location script's part: what lets the
    // game start.
    std::unique_ptr<GameTools::XMLNode<char>> demo;
    GameTools::XMLParser().ParseFile(kDemoFile, demo);
    // A missing name attribute registers the game under an empty name.
    const char* name = demo->GetAttribute("name");
    SceneTools::SceneLayer& host = *m_location->GetLayer(kHostLayer);
    m_miniGames->RegisterMiniGame(host, host, *m_location, name != nullptr ? name : "");
    // Each child with both name and value sets that variable; other children are skipped.
    for (const GameTools::XMLNode<char>::NameRecord* child : demo->GetChildren())
    {
        const char* variable = child->node->GetAttribute("name");
        const char* value = child->node->GetAttribute("value");
        if (variable != nullptr && value != nullptr)
            variables.SetVar(variable, value);
    }
    // Enabling the host's control is what opens the game; ToggleOpen flips this same flag.
    host.GetControl()->SetEnabled(true);
    m_title = NarrowToWide(type);
    const char* help = demo->GetAttribute("help");
    MessageManager::instance->Write(m_title + L": " + NarrowToWide(help != nullptr ? help : "") +
                                    L"; S skips, C closes and reopens");
}

// The manager goes before the scenes and keeper it was given, and the sprite global is cleared
// before the sprite manager is freed.
DemoKitMiniGame::~DemoKitMiniGame()
{
    m_miniGames.reset();
    m_scenes.reset();
    m_keeper.reset();
    GameTools::SpriteManager::instance = nullptr;
    m_sprites.reset();
}

// With keys false the S and C keys are ignored; the sprites render after the manager's update, so
// the frame shows this frame's state.
void DemoKitMiniGame::Update(bool keys)
{
    m_sprites->Update();
    m_scenes->Update();
    const Controls& input = *Controls::instance;
    if (keys && input.IsKeyPressedOnce("S"))
        Skip();
    if (keys && input.IsKeyPressedOnce("C"))
        ToggleOpen();
    m_miniGames->Update(false, false, false);
    m_sprites->Render();
}

// Frames 20 and 25 close and reopen five frames apart, 40 skips, and 100 and 105 close and reopen
// again.
void DemoKitMiniGame::TourStep(std::uint64_t frame)
{
    // Open, closed and reopened with its progress kept, skipped, then closed
    // and reopened once more after the skip has settled.
    if (frame == 20 || frame == 25 || frame == 100 || frame == 105)
        ToggleOpen();
    else if (frame == 40)
        Skip();
}

void DemoKitMiniGame::Skip()
{
    VovizUrozez::MiniGameBase* game = m_miniGames->GetMiniGame();
    // With no running game, or one already complete, nothing is written or changed.
    if (game == nullptr || game->IsCompleted())
        return;
    MessageManager::instance->Write(m_title + L": skipped");
    game->Complete(true);
}

void DemoKitMiniGame::ToggleOpen()
{
    GUIWindow& host = *m_location->GetLayer(kHostLayer)->GetControl();
    // The new state is the opposite of the host's own enabled flag: a disabled host is enabled and
    // reported as reopened.
    const bool open = !host.IsOwnEnabled();
    MessageManager::instance->Write(m_title + (open ? L": reopened" : L": closed"));
    host.SetEnabled(open);
}

} // namespace QuillmoraDemo
