/*
 * Implements the card-pairs game: Start deals the cards, MatchPair removes the front two and marks
 * an item earned until OnItemCollected takes it, and GetState and SetState copy the cards and pair
 * count to and from a TestCardPairsState.
 */
#include "tests/support/quests/TestCardPairsGame.h"

#include "tests/support/quests/TestCardPairsState.h"

namespace TestSupport
{

TestCardPairsGame::TestCardPairsGame()
    : HoAlternativeMinigame(nullptr, nullptr, nullptr, nullptr, nullptr)
{
}

void TestCardPairsGame::Update(bool /*inputBlocked*/)
{
    // Input is ignored; each step only resets the default cursor and shows it.
    SetCursorName("default");
    SetCursorVisible(true);
}

void TestCardPairsGame::GetHintAreas(std::vector<HintArea>& areas)
{
    // One area per card, at most two; e.g. four cards left give areas whose third value is 0 and
    // 100, one card gives a single area.
    for (std::size_t i = 0; i < 2 && i < m_cards.size(); ++i)
        areas.push_back({64.0f, 96.0f, 100.0f * static_cast<float>(i), 200.0f});
}

bool TestCardPairsGame::IsFinished()
{
    return m_allCollected;
}

bool TestCardPairsGame::IsItemEarned()
{
    return m_earned;
}

void TestCardPairsGame::OnItemCollected(const ZephraEngine::Vector2& /*position*/)
{
    // Clearing the flag makes one matched pair yield one item.
    m_earned = false;
    ++m_itemsCollected;
}

void TestCardPairsGame::Start(std::int32_t itemCount)
{
    // A table that already holds cards, e.g. restored by SetState, is not dealt again.
    if (!m_cards.empty())
        return;
    for (std::int32_t i = 0; i < itemCount; ++i)
        m_cards.insert(m_cards.end(), {i, i});
}

void TestCardPairsGame::OnAllItemsCollected()
{
    m_allCollected = true;
}

std::unique_ptr<VovizUrozez::HoAlternativeMinigameState> TestCardPairsGame::CreateState() const
{
    return std::make_unique<TestCardPairsState>();
}

void TestCardPairsGame::GetState(VovizUrozez::HoAlternativeMinigameState& state) const
{
    // A state of any other type is left untouched.
    if (auto* own = dynamic_cast<TestCardPairsState*>(&state))
    {
        own->cards = m_cards;
        own->pairsFound = m_pairsFound;
    }
}

void TestCardPairsGame::SetState(const VovizUrozez::HoAlternativeMinigameState& state)
{
    if (const auto* own = dynamic_cast<const TestCardPairsState*>(&state))
    {
        m_cards = own->cards;
        m_pairsFound = own->pairsFound;
    }
}

bool TestCardPairsGame::MatchPair()
{
    if (m_cards.size() < 2)
        return false;
    // Removes the first two cards whatever their ids.
    m_cards.erase(m_cards.begin(), m_cards.begin() + 2);
    ++m_pairsFound;
    m_earned = true;
    return true;
}

} // namespace TestSupport
