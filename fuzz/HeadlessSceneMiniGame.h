#pragma once

// A minigame that looks its layers up in its scene, on the headless GUI:
// a scene of plain layers (every layer the gears, honeycomb, elements
// barrier and runes puzzles name) in a scratch folder that a file manager of its own is rooted at
// while the host lives, and the game made by the game's factory with that
// scene as its scene player. No pack is registered, so every frame falls
// back to the keeper's default. Frames are 1/60 s.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "fuzz/HeadlessCardPairs.h"
#include "fuzz/HeadlessGui.h"
#include "game/minigames/ElementsBarierState.h"
#include "game/minigames/ElementsBarrier.h"
#include "game/minigames/GearsMinigame.h"
#include "game/minigames/GearsState.h"
#include "game/minigames/HoneyComb.h"
#include "game/minigames/HoneyCombState.h"
#include "game/minigames/MiniGamesFactory.h"
#include "game/minigames/RunesOnTheFloorMinigame.h"
#include "game/minigames/RunesOnTheFloorState.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGameContext.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SceneXml.h"
#include "tests/support/minigames/ElementsBarrierContent.h"
#include "tests/support/minigames/GearsContent.h"
#include "tests/support/minigames/RunesContent.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/SpriteManager.h"
#include "tools/XMLNode.h"

namespace TestSupport
{

class HeadlessSceneMiniGame
{
public:
    static constexpr const char* kScene = "data\\scenes\\fuzz\\fuzz.xml";
    static constexpr const char* kStateFolder = "state";

    HeadlessSceneMiniGame()
    {
        m_previousFiles = ZephraEngine::FileManager::instance;
        ZephraEngine::FileManager::instance = &Files();
        m_sprites = std::make_unique<GameTools::SpriteManager>();
        GameTools::SpriteManager::instance = m_sprites.get();
        m_keeper = std::make_unique<GameTools::DataKeeper>();
        m_layerWindow = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_scene = std::make_unique<SceneTools::ScenePlayer>(kScene, *m_keeper, nullptr, nullptr,
                                                            nullptr, &m_variables, nullptr, false);
    }
    ~HeadlessSceneMiniGame()
    {
        m_game.reset();
        m_scene.reset();
        m_keeper.reset();
        GameTools::SpriteManager::instance = nullptr;
        m_sprites.reset();
        ZephraEngine::FileManager::instance = m_previousFiles;
    }

    HeadlessSceneMiniGame(const HeadlessSceneMiniGame&) = delete;
    HeadlessSceneMiniGame& operator=(const HeadlessSceneMiniGame&) = delete;

    // The scratch folder, with the scene written once.
    static const std::string& Folder()
    {
        // A plain array outlives the exit handler that removes the folder.
        static char pattern[] = "/tmp/qm_fuzz_scene_minigame_XXXXXX";
        static const std::string folder = []
        {
            if (mkdtemp(pattern) == nullptr)
                std::abort();
            std::atexit([] { std::filesystem::remove_all(pattern); });
            SceneXml scene;
            scene.Layer("mini_game", {{"size", "800 600"}})
                .Layer("gear_holder", {{"size", "800 600"}})
                .Layer("panel_", {{"size", "800 130"}});
            for (int slot = 1; slot <= 5; ++slot)
            {
                for (const char* kind : {"_01", "_02"})
                    scene.Layer("gear_" + std::to_string(slot) + kind,
                                {{"position", std::to_string(20 + 130 * (slot - 1)) + " 20"},
                                 {"size", "100 80"}});
            }
            for (const auto& [path, attributes] : ElementsBarrierContent::Layers())
                scene.Layer(path, attributes);
            // No shader is registered here: the dots go without theirs.
            for (auto [path, attributes] : RunesContent::Layers())
            {
                std::erase_if(attributes,
                              [](const auto& attribute) { return attribute.first == "shader"; });
                scene.Layer(path, attributes);
            }
            Write(std::string(pattern) + "/data/scenes/fuzz/fuzz.xml", scene.Text());
            return std::string(pattern);
        }();
        return folder;
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        HeadlessCardPairs::Write(path, bytes);
    }
    // "<folder>/state/<name>", and the folder as a state class loads it.
    static void WriteState(const std::string& name, const std::string& bytes)
    {
        Write(Folder() + "/" + kStateFolder + "/" + name, bytes);
    }
    static std::wstring StateFolder()
    {
        return ZephraEngine::NarrowToWide(Folder() + "/" + kStateFolder);
    }

    // The minigame of entry <name type="type" attributes...> with one child
    // <config config_file_name="configFile"/> when configFile is not empty.
    // FatalError passes out.
    VovizUrozez::MiniGameBase& Make(const std::string& name, const std::string& type,
                                    const std::string& configFile = "")
    {
        m_game.reset();
        m_node = std::make_unique<GameTools::XMLNode<char>>(name.c_str(), nullptr);
        m_node->SetAttribute("type", type.c_str(), true);
        if (!configFile.empty())
        {
            auto* config = new GameTools::XMLNode<char>("config", nullptr);
            config->SetAttribute("config_file_name", configFile.c_str(), true);
            config->AppendChild(m_node.get());
        }
        VovizUrozez::MiniGameContext context;
        context.gameData = m_keeper.get();
        context.locationData = m_keeper.get();
        context.variables = &m_variables;
        context.scenePlayer = m_scene.get();
        context.node = m_node.get();
        context.layerWindow = m_layerWindow;
        m_game = TheGame::MiniGamesFactory().Create(type, context);
        return *m_game;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_gui.Clock().AdvanceNanoseconds(16666667);
            ZephraEngine::TimerManager::instance->Update();
            m_sprites->Update();
            m_game->Update(false);
        }
    }

    SceneTools::SceneVariableManager& Variables() { return m_variables; }

private:
    static ZephraEngine::FileManager& Files()
    {
        static ZephraEngine::FileManager files(ZephraEngine::NarrowToWide(Folder()), false);
        return files;
    }

    HeadlessGui m_gui;
    ZephraEngine::FileManager* m_previousFiles = nullptr;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    ZephraEngine::GUIWindow* m_layerWindow = nullptr;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    std::unique_ptr<GameTools::XMLNode<char>> m_node;
    std::unique_ptr<VovizUrozez::MiniGameBase> m_game;
};

inline constexpr const char* kGearsConfig = "data\\mini_games\\gears.xml";

// A loose gear is on one pin at most.
inline void CheckGears(const TheGame::GearsMinigame::Gameplay& game)
{
    std::vector<int> pinsOf(game.GetGears().size());
    for (const auto& pin : game.GetPins())
    {
        if (pin.gear != nullptr && ++pinsOf[static_cast<std::size_t>(pin.gear->index)] > 1 &&
            !pin.gear->main)
            __builtin_trap();
    }
}

// The input as the gears configuration: a content fault ends in
// FatalError; a game that was made runs its frames and its skip.
inline void GearsConfigCase(const std::uint8_t* data, std::size_t size)
{
    HeadlessSceneMiniGame::Write(HeadlessSceneMiniGame::Folder() + "/data/mini_games/gears.xml",
                                 std::string(reinterpret_cast<const char*>(data), size));
    HeadlessSceneMiniGame host;
    try
    {
        auto& game = dynamic_cast<TheGame::GearsMinigame::Gameplay&>(
            host.Make("gears", "gears_minigame", kGearsConfig));
        host.Frames(5);
        game.Complete(true);
        host.Frames(40);
        CheckGears(game);
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
}

// The input as "Gears_minigame.mgs", set on a game of the solvable
// configuration, which then runs, is skipped and runs on.
inline void GearsStateCase(const std::uint8_t* data, std::size_t size)
{
    static const std::string config = GearsContent::ConfigText(GearsContent::SolvableConfig());
    HeadlessSceneMiniGame::Write(HeadlessSceneMiniGame::Folder() + "/data/mini_games/gears.xml",
                                 config);
    const char flags[] = {0, 1, 0};
    HeadlessSceneMiniGame::WriteState("base_info.mgs", std::string(flags, sizeof flags));
    HeadlessSceneMiniGame::WriteState("Gears_minigame.mgs",
                                      std::string(reinterpret_cast<const char*>(data), size));
    HeadlessSceneMiniGame host;
    TheGame::GearsMinigame::GearsState state;
    state.Load(HeadlessSceneMiniGame::StateFolder());
    auto& game = dynamic_cast<TheGame::GearsMinigame::Gameplay&>(
        host.Make("gears", "gears_minigame", kGearsConfig));
    game.SetState(state);
    CheckGears(game);
    host.Frames(5);
    game.Complete(true);
    host.Frames(40);
    CheckGears(game);
}

// The input as "honeycomb.mgs", set on a started game, which then runs, is
// skipped and runs on. The marker stays on the board.
inline void HoneyCombStateCase(const std::uint8_t* data, std::size_t size)
{
    using TheGame::HoneyComb::Gameplay;
    const char flags[] = {0, 1, 0};
    HeadlessSceneMiniGame::WriteState("base_info.mgs", std::string(flags, sizeof flags));
    HeadlessSceneMiniGame::WriteState("honeycomb.mgs",
                                      std::string(reinterpret_cast<const char*>(data), size));
    HeadlessSceneMiniGame host;
    TheGame::HoneyComb::HoneyCombState state;
    state.Load(HeadlessSceneMiniGame::StateFolder());
    host.Variables().SetVar(Gameplay::kActivateVariable, "1");
    auto& game = dynamic_cast<Gameplay&>(host.Make("honeycomb", "honey_comb"));
    game.SetState(state);
    host.Frames(10);
    game.Complete(true);
    host.Frames(60);
    if (!Gameplay::IsOnBoard(game.GetCurrent()) || game.GetPhase() < Gameplay::kWaiting ||
        game.GetPhase() > Gameplay::kWon)
        __builtin_trap();
}

// The input as "ElemBarier.mgs", set on a game whose amulets show, which
// then runs: what it saves restores to the same position, and a skip of
// that finishes the game.
inline void ElementsBarrierStateCase(const std::uint8_t* data, std::size_t size)
{
    namespace Barrier = TheGame::ElementsBarrier;
    const char flags[] = {0, 1, 0};
    HeadlessSceneMiniGame::WriteState("base_info.mgs", std::string(flags, sizeof flags));
    HeadlessSceneMiniGame::WriteState(
        ZephraEngine::WideToNarrow(Barrier::ElementsBarierState::kFileName),
        std::string(reinterpret_cast<const char*>(data), size));
    HeadlessSceneMiniGame host;
    Barrier::ElementsBarierState state;
    state.Load(HeadlessSceneMiniGame::StateFolder());
    auto& game = dynamic_cast<Barrier::Gameplay&>(host.Make("barrier", "orsa_barrier_minigame"));
    game.SetState(state);
    if (!Barrier::IsPermutation(game.GetBoard()))
        __builtin_trap();
    for (std::size_t amulet = 0; amulet < Barrier::kAmulets; ++amulet)
        game.GetButtonLayer(amulet, 0).GetSprite()->SetAlpha(1.0f);
    host.Frames(20);
    Barrier::ElementsBarierState saved;
    game.GetState(saved);
    // The next game replaces this one.
    const Barrier::Board board = game.GetBoard();
    const std::int32_t phase = game.GetPhase();
    auto& again = dynamic_cast<Barrier::Gameplay&>(host.Make("barrier", "orsa_barrier_minigame"));
    again.SetState(saved);
    if (again.GetBoard() != board || again.GetPhase() != phase)
        __builtin_trap();
    again.Complete(true);
    host.Frames(60);
    if (again.GetPhase() != Barrier::Gameplay::kFinishing || !again.IsCompleted())
        __builtin_trap();
}

// The input as "runes_on_the_floor.mgs", set on a game, which then runs:
// a file read whole is a position of the board, what the game saves
// restores to the same position, and a skip of that ends with the
// reference chains drawn.
inline void RunesStateCase(const std::uint8_t* data, std::size_t size)
{
    namespace Runes = TheGame::RunesOnTheFloorMinigame;
    const char flags[] = {0, 1, 0};
    HeadlessSceneMiniGame::WriteState("base_info.mgs", std::string(flags, sizeof flags));
    HeadlessSceneMiniGame::WriteState(
        ZephraEngine::WideToNarrow(Runes::RunesOnTheFloorState::kFileName),
        std::string(reinterpret_cast<const char*>(data), size));
    HeadlessSceneMiniGame host;
    Runes::RunesOnTheFloorState state;
    const bool loaded = state.Load(HeadlessSceneMiniGame::StateFolder());
    if (!state.ribColours.empty() &&
        (!loaded || size != Runes::RunesOnTheFloorState::kFileSize || !state.IsValid()))
        __builtin_trap();
    auto& game = dynamic_cast<Runes::Gameplay&>(host.Make("orsas_room", "orsas_room_minigame"));
    game.SetState(state);
    host.Frames(10);
    Runes::RunesOnTheFloorState saved;
    game.GetState(saved);
    if (!saved.IsValid())
        __builtin_trap();
    // The next game replaces this one.
    auto& again = dynamic_cast<Runes::Gameplay&>(host.Make("orsas_room", "orsas_room_minigame"));
    again.SetState(saved);
    Runes::RunesOnTheFloorState restored;
    again.GetState(restored);
    if (restored.ribColours != saved.ribColours || restored.mode != saved.mode ||
        restored.selectedColour != saved.selectedColour || restored.runeInHand != saved.runeInHand)
        __builtin_trap();
    again.Complete(true);
    host.Frames(400);
    if (!again.IsCompleted() || again.GetMode() != Runes::Gameplay::kSkipDone)
        __builtin_trap();
}

} // namespace TestSupport
