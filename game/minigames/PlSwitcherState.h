#pragma once

// The platform switcher's saved state: the base's flags, then
// "<folder>\PlSwitcher.mgs", a blob: phase, the player's column and row, the
// three counters, each cell's previous position, the lines (a count, then
// four floats each) and the replay's path position, all 4 bytes,
// little-endian.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/minigames/PlatformSwitcherBoard.h"
#include "quests/MiniGameStateBase.h"

namespace TheGame::PlatformSwitcher
{

// The blob's content.
struct Snapshot
{
    // The blob without lines; each line adds 16 bytes.
    static constexpr std::size_t kFixedSize = 480;
    static constexpr std::size_t kLineSize = 16;
    static constexpr std::size_t kMaxLines = Board::kCells - 1;

    std::int32_t phase = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    Board::Counters counters{};
    Board::Previous previous{};
    // x1, y1, x2, y2.
    std::vector<std::array<float, 4>> lines;
    std::int32_t pathPosition = 0;

    void Encode(std::vector<std::uint8_t>& blob) const;
    // Empty on success: the blob is 480 + 16 L bytes, L at most 55, every
    // float finite. Nothing else is checked here.
    std::wstring Decode(const std::vector<std::uint8_t>& blob);
};

class PlSwitcherState : public VovizUrozez::MiniGameStateBase
{
public:
    static constexpr const wchar_t* kFileName = L"PlSwitcher.mgs";

    // False when either file could not be written (the old ones stay).
    bool Save(const std::wstring& folder) override;
    // A missing or damaged own file leaves the blob empty (one error line
    // naming it); the flags read from the base's file still hold.
    bool Load(const std::wstring& folder) override;

    std::vector<std::uint8_t>& GetBlob() { return m_blob; }
    const std::vector<std::uint8_t>& GetBlob() const { return m_blob; }

private:
    std::vector<std::uint8_t> m_blob;
};

} // namespace TheGame::PlatformSwitcher
