#include "game/minigames/TreasuryBoard.h"

#include <algorithm>

using ZephraEngine::Vector2;

namespace TheGame::TreasuryMinigame
{

namespace
{

// cross(a - o, b - o)
float Cross(const Vector2& o, const Vector2& a, const Vector2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Overlap(float a0, float a1, float b0, float b1)
{
    return std::max(std::min(a0, a1), std::min(b0, b1)) <=
           std::min(std::max(a0, a1), std::max(b0, b1));
}

// Forced inline: called from two places, GCC at -O2 keeps it out of line, and
// the crossing scan then pays a call and eight float loads per pair.
[[gnu::always_inline]] inline bool SegmentsMeet(const Vector2& s, const Vector2& r,
                                                const Vector2& q, const Vector2& p)
{
    const float sideR = Cross(r, q, p);
    const float sideS = Cross(s, q, p);
    if (sideR * sideS > 0.0f)
        return false;
    if (Cross(p, s, r) * Cross(q, s, r) > 0.0f)
        return false;
    // On one line every side test reads 0: only an overlap is a crossing.
    if (sideR == 0.0f && sideS == 0.0f)
        return Overlap(s.x, r.x, q.x, p.x) && Overlap(s.y, r.y, q.y, p.y);
    return true;
}

} // namespace

bool Board::SegmentsCross(const Vector2& s, const Vector2& r, const Vector2& q, const Vector2& p)
{
    return SegmentsMeet(s, r, q, p);
}

Vector2 Board::Push(const Vector2& goal, const std::vector<Vector2>& positions, std::int32_t held)
{
    Vector2 candidate = goal;
    for (std::int32_t pass = 0; pass < kPushPasses; ++pass)
    {
        bool pushed = false;
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            if (static_cast<std::int32_t>(i) == held)
                continue;
            const Vector2& other = positions[i];
            if ((other - candidate).Length() >= kNearest)
                continue;
            Vector2 away = goal - other;
            const float length = away.Length();
            if (length >= 0.0001f)
                away = away * (1.0f / length);
            candidate = other + away * kPushedTo;
            pushed = true;
            break;
        }
        if (!pushed)
            break;
    }
    return candidate;
}

Board::Board(std::vector<Vector2> centres, std::vector<std::pair<std::int32_t, std::int32_t>> links)
    : m_centres(std::move(centres)), m_links(std::move(links))
{
}

void Board::SetCentre(std::int32_t cap, const Vector2& centre)
{
    m_centres[cap] = centre;
}

bool Board::Crosses(std::int32_t first, std::int32_t second) const
{
    const auto& [a, b] = m_links[first];
    const auto& [c, d] = m_links[second];
    if (a == c || a == d || b == c || b == d)
        return false;
    return SegmentsMeet(m_centres[a], m_centres[b], m_centres[c], m_centres[d]);
}

void Board::FindCrossings(std::vector<std::uint8_t>& crossing) const
{
    const std::size_t count = m_links.size();
    crossing.assign(count, 0);
    // Plain pointers: a byte store may alias anything, so the vectors' own
    // would be read again after every mark.
    std::uint8_t* const marks = crossing.data();
    const std::pair<std::int32_t, std::int32_t>* const links = m_links.data();
    const Vector2* const centres = m_centres.data();
    // The first crossing found settles a link; the test is symmetric, so it
    // settles the other link too.
    for (std::size_t i = 0; i < count; ++i)
    {
        if (marks[i] != 0)
            continue;
        const auto [a, b] = links[i];
        const Vector2& s = centres[a];
        const Vector2& r = centres[b];
        for (std::size_t j = 0; j < count; ++j)
        {
            const auto [c, d] = links[j];
            if (j == i || a == c || a == d || b == c || b == d ||
                !SegmentsMeet(s, r, centres[c], centres[d]))
                continue;
            marks[i] = marks[j] = 1;
            break;
        }
    }
}

} // namespace TheGame::TreasuryMinigame
