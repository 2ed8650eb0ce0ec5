#pragma once

// The treasury's rules without the GUI: which chain links cross, over the
// caps' centres, and where a dragged cap may stand beside the others.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"

namespace TheGame::TreasuryMinigame
{

class Board
{
public:
    // A dragged cap stays this far from every other cap's position.
    static constexpr float kNearest = 48.0f;
    static constexpr float kPushedTo = 49.0f;
    static constexpr std::int32_t kPushPasses = 6;

    // Whether segment s-r and segment q-p meet; an end lying on the other
    // segment counts. Segments on one line meet only where they overlap.
    static bool SegmentsCross(const ZephraEngine::Vector2& s, const ZephraEngine::Vector2& r,
                              const ZephraEngine::Vector2& q, const ZephraEngine::Vector2& p);
    // Where cap held may stand when the cursor asks for goal: moved out to
    // kPushedTo from the first cap (in order) nearer than kNearest, towards
    // goal, for at most kPushPasses passes.
    static ZephraEngine::Vector2 Push(const ZephraEngine::Vector2& goal,
                                      const std::vector<ZephraEngine::Vector2>& positions,
                                      std::int32_t held);

    Board() = default;
    // links name caps below centres.size().
    Board(std::vector<ZephraEngine::Vector2> centres,
          std::vector<std::pair<std::int32_t, std::int32_t>> links);

    void SetCentre(std::int32_t cap, const ZephraEngine::Vector2& centre);
    const ZephraEngine::Vector2& GetCentre(std::int32_t cap) const { return m_centres[cap]; }
    std::size_t GetLinkCount() const { return m_links.size(); }
    const std::pair<std::int32_t, std::int32_t>& GetLink(std::int32_t link) const
    {
        return m_links[link];
    }

    // Links that share a cap never cross.
    bool Crosses(std::int32_t first, std::int32_t second) const;
    // crossing[i] = 1 when link i crosses any other link.
    void FindCrossings(std::vector<std::uint8_t>& crossing) const;

private:
    std::vector<ZephraEngine::Vector2> m_centres;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_links;
};

} // namespace TheGame::TreasuryMinigame
