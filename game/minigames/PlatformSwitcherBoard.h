#pragma once

// The platform switcher's rules without the GUI: a hexagonal field of 8 x 7
// cells (index = row x 8 + column, even rows shifted right by half a cell),
// the three colour counters and the walk from the start cell (0, 3). Each
// cell keeps the cell the walk entered it from and whether it is on the
// walk: a walk that came from cell (0, 0) cannot be told by the previous
// position alone.

#include <array>
#include <cstdint>
#include <string>

namespace TheGame::PlatformSwitcher
{

struct Cell
{
    // 0 none, 1 red, 2 green, 3 blue.
    std::int32_t colour = 0;
    std::int32_t prevColumn = 0;
    std::int32_t prevRow = 0;
    bool onWalk = false;
};

class Board
{
public:
    static constexpr std::int32_t kColumns = 8;
    static constexpr std::int32_t kRows = 7;
    static constexpr std::int32_t kCells = kColumns * kRows;
    static constexpr std::int32_t kColours = 3;
    static constexpr std::int32_t kNeighbours = 6;
    static constexpr std::int32_t kStartColumn = 0;
    static constexpr std::int32_t kStartRow = 3;
    static constexpr std::int32_t kEndColumn = 7;
    static constexpr std::int32_t kEndRow = 3;
    static constexpr std::int32_t kStart = kStartRow * kColumns + kStartColumn;

    enum class Step
    {
        MOVED,
        // The cell's colour has no counter left.
        NO_COUNTER,
        // Not a coloured neighbour off the walk.
        NOT_OFFERED,
    };

    using Colours = std::array<std::int32_t, kCells>;
    // Red, green, blue.
    using Counters = std::array<std::int32_t, kColours>;
    using Previous = std::array<std::array<std::int32_t, 2>, kCells>;

    // -1 off the field.
    static std::int32_t IndexOf(std::int32_t column, std::int32_t row);
    // The k-th (0 to 5) neighbour of the cell, -1 off the field.
    static std::int32_t NeighbourOf(std::int32_t column, std::int32_t row, std::int32_t k);

    // The walk starts at once (Restart).
    Board(const Colours& colours, const Counters& configured);

    // Counters as configured, no walk, the player on the start cell, which
    // is entered: on the walk, entered from itself, one of its colour spent
    // when there is one.
    void Restart();
    bool IsOffered(std::int32_t index) const;
    Step StepTo(std::int32_t index);
    // False on the start cell.
    bool StepBack();
    // Every cell off the walk and its previous position cleared; the player
    // on the start cell, which is off the walk too. Counters stay.
    void ClearWalk();
    // The replay's step: the cell (column, row) joins the walk whatever its
    // neighbours; false, and nothing changes, off the field or for a cell
    // without colour.
    bool ReplayTo(std::int32_t column, std::int32_t row);
    bool AtEnd() const { return m_column == kEndColumn && m_row == kEndRow; }
    bool AllSpent() const;

    // Checks a saved walk and takes it, or answers what is wrong and keeps
    // the board as it is. The on-the-walk flags are derived: a previous
    // position other than (0, 0), the current cell, or a cell that one on
    // the walk (not the start cell) names as its previous. The walk must
    // lead from the current cell back to the start without a loop and hold
    // every such cell; while playing, no step back may raise a counter
    // above its configured value.
    std::wstring Restore(std::int32_t column, std::int32_t row, const Counters& counters,
                         const Previous& previous, bool playing);

    const Cell& GetCell(std::int32_t index) const { return m_cells[index]; }
    // colour 1 to 3.
    std::int32_t GetCounter(std::int32_t colour) const { return m_counters[colour - 1]; }
    std::int32_t GetConfigured(std::int32_t colour) const { return m_configured[colour - 1]; }
    std::int32_t GetColumn() const { return m_column; }
    std::int32_t GetRow() const { return m_row; }
    std::int32_t GetCurrent() const { return IndexOf(m_column, m_row); }
    // Cells on the walk, of one colour (1 to 3) or of any.
    std::int32_t WalkCount(std::int32_t colour = 0) const;

private:
    void Enter(std::int32_t index);

    std::array<Cell, kCells> m_cells;
    Counters m_configured;
    Counters m_counters;
    std::int32_t m_column = kStartColumn;
    std::int32_t m_row = kStartRow;
};

} // namespace TheGame::PlatformSwitcher
