#pragma once

// The card-pairs game on the headless GUI. Its scene (from the content kit)
// and a layout "fuzz" lie in a scratch folder that a file manager of its own
// is rooted at while the host lives; the pack is not registered, so every
// frame falls back to the keeper's default. Frames are 1/60 s.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"
#include "fuzz/HeadlessGui.h"
#include "game/minigames/HoCardPairs.h"
#include "game/minigames/HoCardPairsState.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/minigames/CardPairsContent.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/XMLNode.h"

namespace TestSupport
{

class HeadlessCardPairs
{
public:
    HeadlessCardPairs()
    {
        m_previousFiles = ZephraEngine::FileManager::instance;
        ZephraEngine::FileManager::instance = &Files();
        m_sprites = std::make_unique<GameTools::SpriteManager>();
        GameTools::SpriteManager::instance = m_sprites.get();
        m_keeper = std::make_unique<GameTools::DataKeeper>();
    }
    ~HeadlessCardPairs()
    {
        m_game.reset();
        m_keeper.reset();
        GameTools::SpriteManager::instance = nullptr;
        m_sprites.reset();
        ZephraEngine::FileManager::instance = m_previousFiles;
    }

    HeadlessCardPairs(const HeadlessCardPairs&) = delete;
    HeadlessCardPairs& operator=(const HeadlessCardPairs&) = delete;

    // The scratch folder, with the scene and the default layout written once.
    static const std::string& Folder()
    {
        // A plain array outlives the exit handler that removes the folder.
        static char pattern[] = "/tmp/qm_fuzz_card_pairs_XXXXXX";
        static const std::string folder = []
        {
            if (mkdtemp(pattern) == nullptr)
                std::abort();
            std::atexit([] { std::filesystem::remove_all(pattern); });
            for (const auto& [path, bytes] : CardPairsFiles())
                Write(std::string(pattern) + "/" + path, bytes);
            return std::string(pattern);
        }();
        return folder;
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The layout the game reads when made with layout "fuzz".
    static void WriteLayout(const std::string& bytes)
    {
        Write(Folder() + "/" + CardPairsLayoutPath("fuzz"), bytes);
    }

    // FatalError passes out.
    TheGame::HoCardPairs::Gameplay& Make(const std::string& layout)
    {
        m_game.reset();
        GameTools::XMLNode<char> level("level", nullptr);
        level.SetAttribute("ho_alternative_layout", layout.c_str(), true);
        m_game = std::make_unique<TheGame::HoCardPairs::Gameplay>(nullptr, &m_variables, *m_keeper,
                                                                  nullptr, nullptr, &level);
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
    std::unique_ptr<TheGame::HoCardPairs::Gameplay> m_game;
};

// The input as the layout file: a content fault ends in FatalError; a game
// that was made deals, hints and runs its frames.
inline void CardPairsLayoutCase(const std::uint8_t* data, std::size_t size)
{
    HeadlessCardPairs::WriteLayout(std::string(reinterpret_cast<const char*>(data), size));
    HeadlessCardPairs host;
    try
    {
        TheGame::HoCardPairs::Gameplay& game = host.Make("fuzz");
        host.Frames(2);
        game.Start(size % 13);
        std::vector<TheGame::HoCardPairs::Gameplay::HintArea> areas;
        game.GetHintAreas(areas);
        host.Frames(10);
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
}

// The input as the saved state, loaded and set on a game of the default
// layout, which then deals and runs 10 frames. Whatever the file holds, the
// pairs counted stay within the cards.
inline void CardPairsStateCase(const std::uint8_t* data, std::size_t size)
{
    const std::string path = HeadlessCardPairs::Folder() + "/ho_alternative_state_fuzz.hst";
    HeadlessCardPairs::Write(path, std::string(reinterpret_cast<const char*>(data), size));
    HeadlessCardPairs host;
    TheGame::HoCardPairs::HoCardPairsState state;
    state.Load(ZephraEngine::NarrowToWide(path));
    TheGame::HoCardPairs::Gameplay& game = host.Make("test_24");
    game.SetState(state);
    game.Start(size % 13);
    host.Frames(10);
    if (game.GetCollectedPairs() < 0 ||
        static_cast<std::size_t>(game.GetCollectedPairs()) > game.GetCards().size() / 2)
        __builtin_trap();
}

} // namespace TestSupport
