#pragma once

// Seven picture pieces in seven slots on the scene's layers; three rings
// of three slots each, turned one step either way by a pair of buttons.
// Solved when every piece stands in a slot it accepts; a skip fades the
// pieces out and shows every piece in its own slot.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quests/MiniGameBase.h"

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame::SubDrawer
{

inline constexpr std::int32_t kPieces = 7;
inline constexpr std::int32_t kRings = 3;

struct PieceRow
{
    const char* suffix;
    // The piece that starts in this slot.
    std::int32_t start;
    std::array<std::int32_t, 3> accepted;
};

inline constexpr std::array<PieceRow, kPieces> kPieceTable = {{
    {"00", 6, {0, 2, 1}},
    {"01", 5, {1, 2, 0}},
    {"02", 4, {2, 2, 2}},
    {"22", 0, {3, 3, 3}},
    {"10", 2, {4, 2, 3}},
    {"20", 1, {5, 3, 6}},
    {"21", 3, {6, 3, 5}},
}};

struct RingEntry
{
    std::int32_t slot;
    // Frame ranges turning forward and backward; the first frame of each
    // shows the piece at rest in the slot.
    std::uint32_t forward[2];
    std::uint32_t backward[2];
};

struct RingRow
{
    const char* forwardButton;
    const char* backwardButton;
    std::array<RingEntry, 3> entries;
};

inline constexpr std::array<RingRow, kRings> kRingTable = {{
    {"button_02",
     "button_01",
     {{{3, {10, 20}, {10, 0}}, {5, {20, 30}, {20, 10}}, {6, {0, 10}, {30, 20}}}}},
    {"button_03",
     "button_04",
     {{{2, {51, 61}, {51, 41}}, {3, {31, 41}, {61, 51}}, {4, {41, 51}, {41, 31}}}}},
    {"button_06",
     "button_05",
     {{{0, {72, 82}, {72, 62}}, {1, {82, 92}, {82, 72}}, {2, {62, 72}, {92, 82}}}}},
}};

constexpr bool StartIsPermutation()
{
    std::array<bool, kPieces> seen{};
    for (const PieceRow& row : kPieceTable)
    {
        if (row.start < 0 || row.start >= kPieces || seen[static_cast<std::size_t>(row.start)])
            return false;
        seen[static_cast<std::size_t>(row.start)] = true;
    }
    return true;
}
static_assert(StartIsPermutation());

// Piece p in slot s is in place when s is on p's accepted list.
constexpr bool InPlace(std::int32_t piece, std::int32_t slot)
{
    for (const std::int32_t accepted : kPieceTable[static_cast<std::size_t>(piece)].accepted)
        if (accepted == slot)
            return true;
    return false;
}
// Slot s fits piece p when p is on s's accepted list (the match sound only).
constexpr bool Fits(std::int32_t slot, std::int32_t piece)
{
    return InPlace(slot, piece);
}

using Arrangement = std::array<std::int32_t, kPieces>;

bool IsSolved(const Arrangement& arrangement);
// The pieces of the ring's slots after one step (forward: e0 -> e1 -> e2
// -> e0).
void TurnArrangement(Arrangement& arrangement, std::int32_t ring, bool forward);
// True when values holds each of 0 to 6 once.
bool IsArrangement(const std::vector<std::int32_t>& values);

struct Ring
{
    std::int32_t index = 0;
    // 0 forward, 1 backward.
    std::int32_t direction = 0;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr const char* kRotateSound = "sounds/mini_games/sub_drawer/rotate";
    static constexpr const char* kMatchSound = "sounds/mini_games/sub_drawer/match";
    static constexpr float kFramesPerSecond = 12.0f;

    enum Phase : std::int32_t
    {
        kWaiting = 0,
        kTurning = 1,
        kSkipFadeOut = 2,
        kSkipShown = 3,
    };

    // Every layer is looked up here; a missing one ends the program naming
    // it.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // The flags apply either way; an arrangement that is not each piece
    // once is refused whole with one error line, keeping the position.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    std::int32_t GetPhase() const { return m_phase; }
    const Arrangement& GetArrangement() const { return m_arrangement; }
    std::int32_t GetTurningRing() const { return m_turningRing; }
    const Ring& GetRing(std::int32_t ring) const { return m_rings[static_cast<std::size_t>(ring)]; }
    SceneTools::SceneLayer& GetPicture(std::int32_t piece) const { return *m_pieces[piece].pic; }
    SceneTools::SceneLayer& GetFinal(std::int32_t piece) const { return *m_pieces[piece].final; }
    SceneTools::SceneLayer& GetGlow(std::int32_t piece) const { return *m_pieces[piece].glow; }
    SceneTools::SceneLayer& GetButton(std::int32_t ring, bool forward) const
    {
        return *m_buttons[static_cast<std::size_t>(ring)][forward ? 0 : 1];
    }

private:
    struct PieceLayers
    {
        SceneTools::SceneLayer* pic = nullptr;
        SceneTools::SceneLayer* final = nullptr;
        SceneTools::SceneLayer* glow = nullptr;
    };

    void Arrange(const Ring& ring, bool play);
    void Turn(std::int32_t ring, bool forward);
    bool TurnFinished() const;

    std::int32_t m_phase = kWaiting;
    Arrangement m_arrangement{};
    std::array<Ring, kRings> m_rings{};
    std::int32_t m_turningRing = -1;
    std::array<PieceLayers, kPieces> m_pieces{};
    std::array<std::array<SceneTools::SceneLayer*, 2>, kRings> m_buttons{};
};

} // namespace TheGame::SubDrawer
