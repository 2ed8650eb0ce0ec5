/*
 * Tests the checks on stored extras-puzzle data: PiecesManager::CheckLayout, called with 45 pieces
 * and 6 panel slots, and the loading and storing of the collected-piece flags. CheckLayout returns
 * an empty string for a layout it accepts and otherwise a reason, which the test prints. In the
 * layouts, slot entries index the piece order, placed holds piece numbers, and next counts how
 * many entries of the order have been dealt. The collected pieces are loaded only from exactly 45
 * flags.
 */
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shell/CollectedPieces.h"
#include "game/shell/ExtrasPuzzleCollectorState.h"
#include "game/shell/ExtrasPuzzleState.h"
#include "game/shell/PiecesManager.h"

// The stored layout is checked before any index of it is used: a damaged or
// edited profile must never double or lose a piece, nor index past the
// pieces.

using TheGame::ExtrasPuzzleState;
using TheGame::PiecesManager;

namespace
{

// Every layout built here is marked saved.
ExtrasPuzzleState Layout(std::vector<std::uint32_t> order, std::vector<std::uint32_t> slots,
                         std::vector<std::uint32_t> placed, std::uint32_t next)
{
    ExtrasPuzzleState state;
    state.saved = true;
    state.pieceOrder = std::move(order);
    state.slotEntries = std::move(slots);
    state.placed = std::move(placed);
    state.next = next;
    return state;
}

} // namespace

TEST(ExtrasPuzzleLayout, OnlyALayoutThatHoldsTogetherIsTaken)
{
    // In the first case, slots 0, 1 and 4 index pieces 3, 5 and 11, and placed pieces 7 and 9 are
    // entries 2 and 3. Together they are exactly the first next = 5 entries. Drop slot 4 and piece
    // 11 is lost; place 15, entry 6, and it is placed before its turn.
    const std::vector<std::uint32_t> order = {3, 5, 7, 9, 11, 13, 15};
    const struct
    {
        const char* name;
        ExtrasPuzzleState state;
        bool valid;
    } cases[] = {
        {"slots 0, 1, 4 and two placed", Layout(order, {0, 1, 4}, {7, 9}, 5), true},
        {"nothing yet", Layout({}, {}, {}, 0), true},
        {"all placed", Layout({0, 1}, {}, {1, 0}, 2), true},
        {"piece 45", Layout({3, 45}, {0, 1}, {}, 2), false},
        {"piece 0xFFFFFFFF", Layout({0xFFFFFFFFu}, {0}, {}, 1), false},
        {"a piece twice in the order", Layout({3, 3}, {0, 1}, {}, 2), false},
        {"next past the end", Layout(order, {0, 1, 4}, {7, 9}, 8), false},
        {"next 0xFFFFFFFF", Layout(order, {0}, {}, 0xFFFFFFFFu), false},
        {"duplicate slots", Layout(order, {0, 0, 1}, {7, 9, 11}, 5), false},
        {"a slot at next", Layout(order, {0, 1, 5}, {7, 9, 11}, 5), false},
        {"more slots than the panel", Layout(order, {0, 1, 2, 3, 4, 5, 6}, {}, 7), false},
        {"a piece placed twice", Layout(order, {0, 1, 4}, {7, 7, 9}, 5), false},
        {"placed before its turn", Layout(order, {0, 1, 4}, {7, 9, 15}, 5), false},
        {"placed and in a slot", Layout(order, {0, 1, 4}, {3, 7, 9}, 5), false},
        {"a piece lost", Layout(order, {0, 1}, {7, 9}, 5), false},
        {"placed but not found", Layout(order, {0, 1, 4}, {7, 9, 44}, 5), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 45 is the number of pieces and 6 the panel's slot count; seven slots exceed it.
        EXPECT_EQ(c.valid, PiecesManager::CheckLayout(c.state, 45, 6).empty())
            << PiecesManager::CheckLayout(c.state, 45, 6);
    }
}

TEST(ExtrasPuzzleCollected, FoundPiecesOnlyFromExactlyFortyFiveFlags)
{
    TheGame::ExtrasPuzzleCollectorState state;
    EXPECT_TRUE(TheGame::LoadCollectedPieces(state).empty());
    state.values.assign(44, 1);
    // 44 or 46 flags give no pieces at all, not a partial set.
    EXPECT_TRUE(TheGame::LoadCollectedPieces(state).empty());
    state.values.assign(46, 1);
    EXPECT_TRUE(TheGame::LoadCollectedPieces(state).empty());

    // Numbers 45 and 0xFFFFFFFF lie outside the 45 flags and are dropped; the store still writes
    // all 45.
    TheGame::StoreCollectedPieces({0, 7, 44, 45, 0xFFFFFFFFu}, state);
    ASSERT_EQ(45u, state.values.size());
    EXPECT_EQ((std::set<std::uint32_t>{0, 7, 44}), TheGame::LoadCollectedPieces(state));
    // Any non-zero value counts as found.
    state.values[3] = -5;
    EXPECT_EQ(4u, TheGame::LoadCollectedPieces(state).size());
}
