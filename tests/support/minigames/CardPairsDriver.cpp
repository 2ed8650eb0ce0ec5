/*
 * Drives a minigame frame by frame the way a location's logic would: it takes at most one earned
 * item per frame and makes no more calls once the game reports that it has finished.
 */
#include "tests/support/minigames/CardPairsDriver.h"

#include "quests/HoAlternativeMinigame.h"

namespace TestSupport
{

CardPairsDriver::CardPairsDriver(VovizUrozez::HoAlternativeMinigame& game, std::int32_t items,
                                 const ZephraEngine::Vector2& listPlace)
    : m_game(game), m_itemsLeft(items), m_listPlace(listPlace)
{
}

void CardPairsDriver::Begin()
{
    m_game.Start(m_itemsLeft);
}

void CardPairsDriver::Frame(bool inputBlocked)
{
    if (m_finished)
        return;
    m_game.Update(inputBlocked);
    // An item is taken only while some remain, so anything earned after the last item is ignored.
    if (m_game.IsItemEarned() && m_itemsLeft > 0)
    {
        --m_itemsLeft;
        ++m_earned;
        m_game.OnItemCollected(m_listPlace);
        if (m_itemsLeft == 0)
            m_game.OnAllItemsCollected();
    }
    if (m_game.IsFinished())
        m_finished = true;
}

} // namespace TestSupport
