#pragma once

// Stands in for a location's game logic over a game played instead of the
// hidden-object search: it starts the game with the items still to find,
// runs it once a frame, takes an item whenever one is earned (sending the
// game's pieces to that item's place in the list), tells the game when the
// last one was taken, and stops once the game has finished.

#include <cstdint>

#include "engine/core/Vector2.h"

namespace VovizUrozez
{
class HoAlternativeMinigame;
}

namespace TestSupport
{

class CardPairsDriver
{
public:
    // listPlace: where every earned item lies in the list.
    CardPairsDriver(VovizUrozez::HoAlternativeMinigame& game, std::int32_t items,
                    const ZephraEngine::Vector2& listPlace);

    // The game's Start with the items still to find.
    void Begin();
    // One frame of the game logic; nothing once the game has finished.
    void Frame(bool inputBlocked = false);

    std::int32_t GetItemsLeft() const { return m_itemsLeft; }
    std::int32_t GetItemsEarned() const { return m_earned; }
    bool IsFinished() const { return m_finished; }

private:
    VovizUrozez::HoAlternativeMinigame& m_game;
    std::int32_t m_itemsLeft;
    ZephraEngine::Vector2 m_listPlace;
    std::int32_t m_earned = 0;
    bool m_finished = false;
};

} // namespace TestSupport
