#pragma once

// The card-pairs game from its content kit (made at build time by
// make_demo_card_pairs), run by the stand-in for a location's game logic:
// clicks turn cards, every two pairs on the panel earn an item and fly off,
// "H" logs a hint; a finished game is followed by a fresh one.

#include <cstdint>
#include <memory>
#include <string>

namespace GameTools
{
class DataKeeper;
class SpriteManager;
} // namespace GameTools

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame::HoCardPairs
{
class Gameplay;
}

namespace TestSupport
{
class CardPairsDriver;
}

namespace QuillmoraDemo
{

class DemoCardPairs
{
public:
    // Items each game is started with: two pairs to match for each.
    static constexpr std::int32_t kItems = 3;

    explicit DemoCardPairs(const std::wstring& folder);
    ~DemoCardPairs();

    DemoCardPairs(const DemoCardPairs&) = delete;
    DemoCardPairs& operator=(const DemoCardPairs&) = delete;

    // After the GUI manager's step of the frame.
    void Update(bool keys);

private:
    void NewGame();

    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<TheGame::HoCardPairs::Gameplay> m_game;
    std::unique_ptr<TestSupport::CardPairsDriver> m_driver;
    std::int32_t m_earned = 0;
};

} // namespace QuillmoraDemo
