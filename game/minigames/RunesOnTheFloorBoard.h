#pragma once

// The floor of the runes puzzle without pictures: twenty dots joined by 32
// possible strokes (ribs), each drawn in one of three colours or not at
// all, and the search that finds a rune drawn: a chain of strokes of the
// rune's colour joining its two dots. The fixed tables live here too.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace TheGame::RunesOnTheFloorMinigame
{

// Colour codes: 0 none, 1 blue, 2 green, 3 red.
inline constexpr std::int32_t kNoColour = 0;
inline constexpr std::int32_t kBlue = 1;
inline constexpr std::int32_t kGreen = 2;
inline constexpr std::int32_t kRed = 3;
inline constexpr std::int32_t kColours = 3;

// Dot ids run 1 to 20; id 0 is a placeholder without ribs.
inline constexpr std::int32_t kDots = 20;
inline constexpr std::int32_t kRibs = 32;
inline constexpr std::int32_t kRunes = 3;
// runeInHand when no chalk is in hand.
inline constexpr std::int32_t kNoRune = 10;
inline constexpr std::int32_t kNoRib = -1;
inline constexpr std::int32_t kNoDot = 0;

struct RibEnds
{
    std::int32_t a;
    std::int32_t b;
};

// In creation order, which is also the order of the saved colours.
inline constexpr std::array<RibEnds, kRibs> kRibTable = {{
    {1, 16},  {1, 5},   {10, 5},  {10, 16}, {2, 5},   {2, 3},   {5, 6},   {6, 11},
    {6, 3},   {6, 12},  {9, 12},  {3, 9},   {3, 4},   {4, 7},   {9, 7},   {7, 13},
    {12, 13}, {13, 14}, {7, 8},   {8, 14},  {15, 14}, {18, 14}, {15, 12}, {15, 11},
    {11, 10}, {11, 17}, {16, 17}, {16, 20}, {19, 20}, {19, 18}, {19, 15}, {19, 17},
}};

struct RuneRow
{
    std::int32_t colour;
    // Symbols number the rune's layers ("rune_05", "rglow_05", ...).
    std::int32_t firstSymbol;
    std::int32_t firstDot;
    std::int32_t secondSymbol;
    std::int32_t secondDot;
    const char* chalkLayer;
};

inline constexpr std::array<RuneRow, kRunes> kRuneTable = {{
    {kRed, 5, 1, 2, 8, "chalk_red"},
    {kBlue, 6, 2, 3, 18, "chalk_blue"},
    {kGreen, 4, 20, 1, 4, "chalk_green"},
}};

// The skip's reference chains, red, blue, green; the last dot is repeated
// so that the marker ends on it.
inline constexpr std::int32_t kPathPoints = 8;
inline constexpr std::int32_t kPaths = 3;
inline constexpr std::int32_t kRedPath = 0;
inline constexpr std::int32_t kBluePath = 1;
inline constexpr std::int32_t kGreenPath = 2;

struct PathRow
{
    std::int32_t colour;
    std::int32_t rune;
    std::array<std::int32_t, kPathPoints> dots;
};

inline constexpr std::array<PathRow, kPaths> kPathTable = {{
    {kRed, 0, {1, 16, 10, 11, 15, 14, 8, 8}},
    {kBlue, 1, {2, 3, 9, 7, 13, 14, 18, 18}},
    {kGreen, 2, {4, 3, 6, 11, 17, 19, 20, 20}},
}};

// The rib joining the two dots, or kNoRib.
constexpr std::int32_t RibBetween(std::int32_t from, std::int32_t to)
{
    for (std::int32_t rib = 0; rib < kRibs; ++rib)
    {
        const RibEnds& ends = kRibTable[static_cast<std::size_t>(rib)];
        if ((ends.a == from && ends.b == to) || (ends.a == to && ends.b == from))
            return rib;
    }
    return kNoRib;
}

constexpr bool RibTableIsSound()
{
    for (std::int32_t rib = 0; rib < kRibs; ++rib)
    {
        const RibEnds& ends = kRibTable[static_cast<std::size_t>(rib)];
        if (ends.a < 1 || ends.a > kDots || ends.b < 1 || ends.b > kDots || ends.a == ends.b ||
            RibBetween(ends.a, ends.b) != rib)
            return false;
    }
    return true;
}
static_assert(RibTableIsSound(), "a rib joins two different dots, once");

// Every reference path is a chain of ribs joining its rune's two dots.
constexpr bool PathJoinsItsRune(const PathRow& path)
{
    const RuneRow& rune = kRuneTable[static_cast<std::size_t>(path.rune)];
    if (rune.colour != path.colour)
        return false;
    const std::int32_t first = path.dots.front();
    const std::int32_t last = path.dots.back();
    if (!((first == rune.firstDot && last == rune.secondDot) ||
          (first == rune.secondDot && last == rune.firstDot)))
        return false;
    for (std::size_t i = 1; i + 1 < path.dots.size(); ++i)
        if (RibBetween(path.dots[i - 1], path.dots[i]) == kNoRib)
            return false;
    return path.dots[kPathPoints - 2] == last;
}
static_assert(PathJoinsItsRune(kPathTable[0]) && PathJoinsItsRune(kPathTable[1]) &&
                  PathJoinsItsRune(kPathTable[2]),
              "a reference path is a chain of ribs between its rune's dots");

// The rune of colour c, or -1.
constexpr std::int32_t RuneOfColour(std::int32_t colour)
{
    for (std::int32_t rune = 0; rune < kRunes; ++rune)
        if (kRuneTable[static_cast<std::size_t>(rune)].colour == colour)
            return rune;
    return -1;
}

// Whether p lies within 12 units of the segment A-B, between its ends.
bool HitsSegment(const ZephraEngine::Vector2& a, const ZephraEngine::Vector2& b,
                 const ZephraEngine::Vector2& point);

class Board
{
public:
    struct Node
    {
        std::int32_t id = 0;
        // The ribs touching the dot, in the order they were added.
        std::vector<std::int32_t> ribs;
        // The next rib to try in the rune search.
        std::size_t searchIndex = 0;
    };

    struct Rib
    {
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::int32_t colour = kNoColour;
        // On a drawn rune's chain.
        bool highlighted = false;
    };

    Board();

    const Node& GetNode(std::int32_t id) const { return m_nodes[static_cast<std::size_t>(id)]; }
    const Rib& GetRib(std::int32_t rib) const { return m_ribs[static_cast<std::size_t>(rib)]; }
    void SetColour(std::int32_t rib, std::int32_t colour);
    void SetHighlighted(std::int32_t rib, bool highlighted);
    // The rib joining the two dots, walking the ribs of `to` in order, or
    // kNoRib.
    std::int32_t FindRib(std::int32_t from, std::int32_t to) const;

    // The search for a drawn rune: depth first from the rune's first dot
    // over strokes of its colour, each rib end tried once per dot. True
    // when it reaches the second dot; chain then holds the ribs from the
    // first dot on (a dot may be passed more than once).
    bool FindChain(std::int32_t rune, std::vector<std::int32_t>& chain);

private:
    // The dot at the other end of the next rib of this colour, or kNoDot.
    std::int32_t NextNeighbour(Node& node, std::int32_t colour);

    std::array<Node, kDots + 1> m_nodes;
    std::array<Rib, kRibs> m_ribs;
    std::vector<std::int32_t> m_searchStack;
};

} // namespace TheGame::RunesOnTheFloorMinigame
