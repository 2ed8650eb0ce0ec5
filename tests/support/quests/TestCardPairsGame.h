#pragma once

// A card-pairs game for the suites: Start deals two cards per item, MatchPair
// stands in for the player turning over a pair, each pair earns one item,
// and the game is finished once every item was taken.

#include <cstdint>
#include <memory>
#include <vector>

#include "quests/HoAlternativeMinigame.h"

namespace TestSupport
{

class TestCardPairsGame : public VovizUrozez::HoAlternativeMinigame
{
public:
    TestCardPairsGame();

    void Update(bool inputBlocked) override;
    // The first two cards while any are left.
    void GetHintAreas(std::vector<HintArea>& areas) override;
    bool IsFinished() override;
    bool IsItemEarned() override;
    void OnItemCollected(const ZephraEngine::Vector2& position) override;
    void Start(std::int32_t itemCount) override;
    void OnAllItemsCollected() override;
    std::unique_ptr<VovizUrozez::HoAlternativeMinigameState> CreateState() const override;
    void GetState(VovizUrozez::HoAlternativeMinigameState& state) const override;
    void SetState(const VovizUrozez::HoAlternativeMinigameState& state) override;

    // Takes the first pair off the table; false when none is left.
    bool MatchPair();

    const std::vector<std::int32_t>& GetCards() const { return m_cards; }
    std::int32_t GetPairsFound() const { return m_pairsFound; }
    std::int32_t GetItemsCollected() const { return m_itemsCollected; }

private:
    std::vector<std::int32_t> m_cards;
    std::int32_t m_pairsFound = 0;
    std::int32_t m_itemsCollected = 0;
    bool m_earned = false;
    bool m_allCollected = false;
};

} // namespace TestSupport
