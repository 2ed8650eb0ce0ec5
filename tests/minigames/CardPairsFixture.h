#pragma once

// The card-pairs suites' common ground: the offscreen scene system with the
// game's content, a game made over it, and frames with the mouse.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/minigames/HoCardPairs.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"

namespace GameTools
{
class SoundCatalogue;
}

namespace TestSupport
{

class CardPairsFixture : public testing::Test
{
protected:
    using Gameplay = TheGame::HoCardPairs::Gameplay;
    using Card = TheGame::HoCardPairs::Card;

    static constexpr std::uint32_t kFrameMs = 17;
    static constexpr std::uint32_t kColumns = 6;
    static constexpr std::uint32_t kCells = 24;

    CardPairsFixture();
    ~CardPairsFixture() override;
    void SetUp() override;
    void TearDown() override;

    const TempDir& Folder();
    // The content's files; withoutLayer leaves that layer out of the scene.
    void WriteContent(const std::string& withoutLayer = "");
    void WriteFile(const std::string& path, const std::string& bytes);
    // The game on layout (empty: the default) with the sounds when asked.
    std::unique_ptr<Gameplay> Make(const std::string& layout = "");
    // m_game is made and run until play begins.
    void Open(const std::string& layout = "");
    void Step(bool blocked = false);
    void Wait(float seconds);
    // Press and release in one frame at (x, y).
    void Click(float x, float y);
    // The top card of a cell is clicked; its own centre for a card of layer 1.
    void ClickCard(const Card& card);
    Card& CardOf(std::size_t index) { return *m_game->GetCards()[index]; }
    std::size_t IndexOf(const Card& card) const;
    // Another card of the same pair id, available (not gone, covered or on
    // the panel); null when none.
    const Card* PartnerOf(const Card& card) const;
    // A card on the table of another pair id than card's.
    const Card* StrangerOf(const Card& card) const;
    void EnableSounds();
    std::uint64_t Starts(const std::string& name);
    std::wstring AbortMessage(const std::function<void()>& call)
    {
        return SceneTestSystem::AbortMessage(call);
    }
    std::size_t Errors() const;

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    std::unique_ptr<GameTools::SoundCatalogue> m_sounds;
    std::unique_ptr<Gameplay> m_game;
};

} // namespace TestSupport
