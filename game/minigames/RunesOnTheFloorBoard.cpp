/*
 * Builds the floor's graph of dots and ribs from the fixed tables and answers hit and path
 * questions about it. The constructor gives every dot the list of ribs touching it. SetColour and
 * SetHighlighted change the rib state that FindRib and FindChain read. FindChain runs a
 * depth-first walk through NextNeighbour, whose per-dot cursor searchIndex it resets at the start,
 * and turns the dots it walked into ribs with FindRib. HitsSegment is a free hit test against one
 * stroke.
 */
#include "game/minigames/RunesOnTheFloorBoard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "quests/QuestLog.h"

using ZephraEngine::Vector2;

namespace TheGame::RunesOnTheFloorMinigame
{

namespace
{
// Perpendicular distance below which a point still hits a stroke; exactly this distance misses.
constexpr float kHitDistance = 12.0f;
} // namespace

bool HitsSegment(const Vector2& a, const Vector2& b, const Vector2& point)
{
    const Vector2 along = b - a;
    const Vector2 offset = point - a;
    const float lengthSquared = along.x * along.x + along.y * along.y;
    // A zero-length segment never hits; the negated test also rejects NaN.
    if (!(lengthSquared > 0.0f))
        return false;
    // u is the point's projection as a fraction of the segment, 0 at a and 1 at b; points beyond
    // either end miss.
    const float u = (offset.x * along.x + offset.y * along.y) / lengthSquared;
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    const float cross = along.x * offset.y - along.y * offset.x;
    // The cross product divided by the length is the perpendicular distance. With a=(0,0),
    // b=(100,0) and point (50,10): u=0.5, cross=1000, distance 10, a hit; at (50,12) the distance
    // is 12, a miss.
    return std::fabs(cross) / std::sqrt(lengthSquared) < kHitDistance;
}

Board::Board()
{
    // Node 0 gets its id too, so every entry is numbered, though no rib touches it.
    for (std::int32_t id = 0; id <= kDots; ++id)
        m_nodes[static_cast<std::size_t>(id)].id = id;
    for (std::int32_t rib = 0; rib < kRibs; ++rib)
    {
        const RibEnds& ends = kRibTable[static_cast<std::size_t>(rib)];
        m_ribs[static_cast<std::size_t>(rib)].a = ends.a;
        m_ribs[static_cast<std::size_t>(rib)].b = ends.b;
        // Each rib is listed at both ends in rib-table order, which fixes the order in which
        // FindRib and NextNeighbour try ribs.
        for (const std::int32_t id : {ends.a, ends.b})
        {
            std::vector<std::int32_t>& ribs = m_nodes[static_cast<std::size_t>(id)].ribs;
            // A rib listed twice at one dot stops the quest with an error instead of being added
            // again.
            if (std::find(ribs.begin(), ribs.end(), rib) != ribs.end())
                VovizUrozez::QuestAbort(L"RunesOnTheFloorMinigame: Node '" + std::to_wstring(id) +
                                        L"' already has this rib!");
            ribs.push_back(rib);
        }
    }
}

void Board::SetColour(std::int32_t rib, std::int32_t colour)
{
    m_ribs[static_cast<std::size_t>(rib)].colour = colour;
}

void Board::SetHighlighted(std::int32_t rib, bool highlighted)
{
    m_ribs[static_cast<std::size_t>(rib)].highlighted = highlighted;
}

std::int32_t Board::FindRib(std::int32_t from, std::int32_t to) const
{
    // Ids outside 1..kDots, kNoDot included, give kNoRib before any node is indexed.
    if (from < 1 || from > kDots || to < 1 || to > kDots)
        return kNoRib;
    // Only the ribs of `to` are scanned; FindRib(5, 1) checks node 1's rib 0 (1-16), then rib 1
    // (1-5), and returns 1.
    for (const std::int32_t rib : GetNode(to).ribs)
    {
        const Rib& joined = GetRib(rib);
        if ((joined.a == from && joined.b == to) || (joined.b == from && joined.a == to))
            return rib;
    }
    return kNoRib;
}

std::int32_t Board::NextNeighbour(Node& node, std::int32_t colour)
{
    // A cursor past the end means this dot was exhausted earlier in the current search.
    if (node.searchIndex >= node.ribs.size())
        return kNoDot;
    for (std::size_t i = node.searchIndex; i < node.ribs.size(); ++i)
    {
        const Rib& rib = GetRib(node.ribs[i]);
        if (rib.colour == colour)
        {
            // The cursor moves past the rib just used so the next call resumes with the following
            // rib.
            node.searchIndex = i + 1;
            return rib.a == node.id ? rib.b : rib.a;
        }
    }
    // Going beyond size marks the dot exhausted, so later calls return at the first check.
    node.searchIndex = node.ribs.size() + 1;
    return kNoDot;
}

bool Board::FindChain(std::int32_t rune, std::vector<std::int32_t>& chain)
{
    chain.clear();
    const RuneRow& row = kRuneTable[static_cast<std::size_t>(rune)];
    // Cursors reset once per search, not per visit: a dot reached again continues where its
    // earlier visit stopped, so each rib end is tried at most once and the walk always ends.
    for (Node& node : m_nodes)
        node.searchIndex = 0;
    m_searchStack.clear();
    m_searchStack.push_back(row.firstDot);
    while (!m_searchStack.empty())
    {
        Node& top = m_nodes[static_cast<std::size_t>(m_searchStack.back())];
        std::int32_t next = NextNeighbour(top, row.colour);
        // Not straight back along the stroke the chain came by.
        if (m_searchStack.size() > 1 && next == m_searchStack[m_searchStack.size() - 2])
            next = NextNeighbour(top, row.colour);
        // A dot with no untried rib of the colour is dropped, and the walk backs up to the dot
        // below it.
        if (next == kNoDot)
        {
            m_searchStack.pop_back();
            continue;
        }
        m_searchStack.push_back(next);
        // The stack now runs from the first dot to the second. With only the red path drawn, node
        // 16 first offers 1, which is skipped as the way back, so the stack goes 1, 16, 10, ... 8
        // and the chain starts with rib 0.
        if (next == row.secondDot)
        {
            for (std::size_t i = 1; i < m_searchStack.size(); ++i)
                chain.push_back(FindRib(m_searchStack[i - 1], m_searchStack[i]));
            return true;
        }
    }
    // Every reachable dot is exhausted; the chain stays empty.
    return false;
}

} // namespace TheGame::RunesOnTheFloorMinigame
