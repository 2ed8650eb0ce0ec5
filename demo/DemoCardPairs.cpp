/*
 * Runs the card-pairs game outside any location. The constructor copies the content kit into the
 * folder, sets up the sprite manager, the item texture pack and a variable store, and deals a
 * game. Each Update then steps the sprites, logs hint centres on H, and lets the driver play a
 * frame. It reports each newly earned item, deals again once the driver is finished, and renders.
 * The global sprite manager instance points at the owned one until the destructor clears it.
 */
#include "demo/DemoCardPairs.h"

#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Controls.h"
#include "game/minigames/HoCardPairs.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/minigames/CardPairsDriver.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/TexturePack.h"

using namespace ZephraEngine;
using TheGame::HoCardPairs::Gameplay;

namespace QuillmoraDemo
{

namespace
{
// Where the stand-in's list of items lies: the cards fly there.
const Vector2 kListPlace{700.0f, 40.0f};
} // namespace

DemoCardPairs::DemoCardPairs(const std::wstring& folder)
{
    // The kit holds data\ho_card_pairs\... and packs\...
    CopyFolderTo(NarrowToWide(QM_DEMO_CARD_PAIRS_FOLDER), folder);
    m_sprites = std::make_unique<GameTools::SpriteManager>();
    // Published before NewGame makes the first game. The destructor clears it before the manager
    // it points at is freed.
    GameTools::SpriteManager::instance = m_sprites.get();
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_keeper->AddTexturePack(
        TheGame::HoCardPairs::kPackName,
        std::make_unique<GameTools::TexturePack>("packs\\card_pairs_items.gtp", false));
    m_variables = std::make_unique<SceneTools::SceneVariableManager>();
    NewGame();
    MessageManager::instance->Write(L"Card pairs: click two cards to turn them, H logs a hint");
}

DemoCardPairs::~DemoCardPairs()
{
    // Order matters: the driver holds the game by reference, and the game was given the keeper by
    // reference, so each goes before what it refers to.
    m_driver.reset();
    m_game.reset();
    m_keeper.reset();
    GameTools::SpriteManager::instance = nullptr;
    m_sprites.reset();
}

void DemoCardPairs::NewGame()
{
    // The driver goes first because it refers to the old game. The old game is freed before the
    // new one is made, so two games never exist at once.
    m_driver.reset();
    m_game.reset();
    m_game = std::make_unique<Gameplay>(nullptr, m_variables.get(), *m_keeper, nullptr, nullptr,
                                        nullptr);
    m_driver = std::make_unique<TestSupport::CardPairsDriver>(*m_game, kItems, kListPlace);
    m_driver->Begin();
    // Zeroed so the new game's first earned item differs from it and gets reported.
    m_earned = 0;
}

void DemoCardPairs::Update(bool keys)
{
    m_sprites->Update();
    if (keys && Controls::instance->IsKeyPressedOnce("H"))
    {
        std::vector<Gameplay::HintArea> areas;
        m_game->GetHintAreas(areas);
        for (const Gameplay::HintArea& area : areas)
            MessageManager::instance->Write(L"Card pairs: hint at " +
                                            FloatToWString(area.x + area.width / 2, 0) + L", " +
                                            FloatToWString(area.y + area.height / 2, 0));
    }
    m_driver->Frame();
    // Compared with the last seen count, so each change is reported once.
    if (m_driver->GetItemsEarned() != m_earned)
    {
        m_earned = m_driver->GetItemsEarned();
        MessageManager::instance->Write(L"Card pairs: item earned, " +
                                        std::to_wstring(m_driver->GetItemsLeft()) + L" left");
    }
    if (m_driver->IsFinished())
    {
        MessageManager::instance->Write(L"Card pairs: finished, dealing again");
        // Replaces m_game and m_driver mid-update; only m_sprites is used after this.
        NewGame();
    }
    m_sprites->Render();
}

} // namespace QuillmoraDemo
