/*
 * Implements the board's rules on plain arrays: index and neighbour arithmetic, a walk stored as
 * each cell's previous position plus an on-walk flag, and one counter per colour. StepTo and
 * StepBack keep counters and walk in step during play, while ReplayTo enters cells without
 * neighbour or counter checks. Restore rebuilds the flags from saved previous positions and
 * commits only after every check passes.
 */
#include "game/minigames/PlatformSwitcherBoard.h"

#include <algorithm>

namespace TheGame::PlatformSwitcher
{

namespace
{

// (column step, row step) of the six neighbours, for even and odd rows.
constexpr std::int32_t kSteps[2][Board::kNeighbours][2] = {
    {{1, -1}, {1, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}},
    {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {-1, -1}, {-1, 1}},
};

} // namespace

std::int32_t Board::IndexOf(std::int32_t column, std::int32_t row)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return -1;
    return row * kColumns + column;
}

std::int32_t Board::NeighbourOf(std::int32_t column, std::int32_t row, std::int32_t k)
{
    if (IndexOf(column, row) < 0 || k < 0 || k >= kNeighbours)
        return -1;
    // The row was validated above, so row % 2 is 0 or 1. Even rows, shifted right, reach column +
    // 1 diagonally, odd rows column - 1. Example: from (0, 3), an odd row, k = 4 gives (-1, 2),
    // off the field, so -1.
    const auto& step = kSteps[row % 2][k];
    return IndexOf(column + step[0], row + step[1]);
}

Board::Board(const Colours& colours, const Counters& configured) : m_configured(configured)
{
    for (std::int32_t i = 0; i < kCells; ++i)
        m_cells[i].colour = colours[i];
    Restart();
}

void Board::Restart()
{
    m_counters = m_configured;
    ClearWalk();
    Cell& start = m_cells[kStart];
    start.onWalk = true;
    // The start names itself as previous, which also keeps it flagged in Restore, since (0, 3) is
    // not (0, 0).
    start.prevColumn = kStartColumn;
    start.prevRow = kStartRow;
    // A configured 0 stays 0.
    if (start.colour > 0 && m_counters[start.colour - 1] > 0)
        --m_counters[start.colour - 1];
}

bool Board::IsOffered(std::int32_t index) const
{
    // Holes and cells already on the walk are never offered, so a walk cannot revisit a cell.
    if (index < 0 || index >= kCells || m_cells[index].colour == 0 || m_cells[index].onWalk)
        return false;
    for (std::int32_t k = 0; k < kNeighbours; ++k)
        if (NeighbourOf(m_column, m_row, k) == index)
            return true;
    return false;
}

Board::Step Board::StepTo(std::int32_t index)
{
    if (!IsOffered(index))
        return Step::NOT_OFFERED;
    std::int32_t& counter = m_counters[m_cells[index].colour - 1];
    if (counter <= 0)
        return Step::NO_COUNTER;
    --counter;
    Enter(index);
    return Step::MOVED;
}

void Board::Enter(std::int32_t index)
{
    Cell& cell = m_cells[index];
    cell.onWalk = true;
    cell.prevColumn = m_column;
    cell.prevRow = m_row;
    m_column = index % kColumns;
    m_row = index / kColumns;
}

bool Board::StepBack()
{
    const std::int32_t current = GetCurrent();
    if (current == kStart)
        return false;
    Cell& cell = m_cells[current];
    ++m_counters[cell.colour - 1];
    cell.onWalk = false;
    m_column = cell.prevColumn;
    m_row = cell.prevRow;
    // (0, 0) is the no-previous mark that ClearWalk uses too; the flag cleared above is what tells
    // it from a real entry from cell (0, 0).
    cell.prevColumn = 0;
    cell.prevRow = 0;
    return true;
}

void Board::ClearWalk()
{
    for (Cell& cell : m_cells)
    {
        cell.onWalk = false;
        cell.prevColumn = 0;
        cell.prevRow = 0;
    }
    m_column = kStartColumn;
    m_row = kStartRow;
}

bool Board::ReplayTo(std::int32_t column, std::int32_t row)
{
    const std::int32_t index = IndexOf(column, row);
    // Unlike StepTo, there is no neighbour, walk or counter check, so any coloured cell is
    // accepted in any order and the counters stay as they are.
    if (index < 0 || m_cells[index].colour == 0)
        return false;
    Enter(index);
    return true;
}

bool Board::AllSpent() const
{
    for (const std::int32_t counter : m_counters)
        if (counter != 0)
            return false;
    return true;
}

std::int32_t Board::WalkCount(std::int32_t colour) const
{
    std::int32_t count = 0;
    for (const Cell& cell : m_cells)
        if (cell.onWalk && (colour == 0 || cell.colour == colour))
            ++count;
    return count;
}

std::wstring Board::Restore(std::int32_t column, std::int32_t row, const Counters& counters,
                            const Previous& previous, bool playing)
{
    const std::int32_t current = IndexOf(column, row);
    if (current < 0 || m_cells[current].colour == 0)
        return L"the player stands on no coloured cell";
    for (std::int32_t c = 0; c < kColours; ++c)
        if (counters[c] < 0 || counters[c] > m_configured[c])
            return L"counter " + std::to_wstring(c + 1) + L" is " + std::to_wstring(counters[c]);
    std::array<bool, kCells> onWalk{};
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        const auto& [prevColumn, prevRow] = previous[i];
        if (IndexOf(prevColumn, prevRow) < 0)
            return L"cell " + std::to_wstring(i) + L" comes from off the field";
        // First guess at the walk: any cell whose previous position is not (0, 0), plus the
        // current one. A cell really entered from (0, 0) is missed here and added by the loop
        // below.
        onWalk[i] = prevColumn != 0 || prevRow != 0 || i == current;
    }
    // Each pass adds at least one cell, or ends.
    for (bool added = true; added;)
    {
        added = false;
        for (std::int32_t i = 0; i < kCells; ++i)
        {
            if (!onWalk[i] || i == kStart)
                continue;
            const std::int32_t prev = IndexOf(previous[i][0], previous[i][1]);
            // Example: a walk through cell 0, then cell 1, then cell 9. Cell 1 came from (0, 0),
            // so it stays unflagged until cell 9 names (1, 0). The start is skipped because it
            // names itself.
            if (!onWalk[prev])
                added = onWalk[prev] = true;
        }
    }
    std::array<bool, kCells> visited{};
    std::int32_t length = 0;
    // Follows previous positions from the current cell. Visited bounds this to 56 steps, and the
    // start's own previous, itself, is never followed.
    for (std::int32_t at = current;; at = IndexOf(previous[at][0], previous[at][1]))
    {
        if (visited[at] || !onWalk[at] || m_cells[at].colour == 0)
            return L"the walk loops or leaves the coloured cells";
        visited[at] = true;
        ++length;
        if (at == kStart)
            break;
    }
    // Counted apart first: a cell off the chain may be a hole, which has no
    // counter to step back into.
    if (std::count(onWalk.begin(), onWalk.end(), true) != length)
        return L"cells off the walk name a previous cell";
    // Counts the colours spent by each cell after the start; the start's own spend is left out
    // because StepBack stops there.
    Counters stepsBack{};
    for (std::int32_t i = 0; i < kCells; ++i)
        if (onWalk[i] && i != kStart)
            ++stepsBack[m_cells[i].colour - 1];
    // Example: configured red 3, saved red counter 2, two red cells on the walk after the start: 2
    // + 2 > 3, refused. Outside play the check is skipped, since ReplayTo builds walks without
    // spending.
    if (playing)
        for (std::int32_t c = 0; c < kColours; ++c)
            if (counters[c] + stepsBack[c] > m_configured[c])
                return L"stepping back would raise counter " + std::to_wstring(c + 1) + L" above " +
                       std::to_wstring(m_configured[c]);

    // Reached only when every check passed, so a refused blob leaves the board untouched.
    m_counters = counters;
    for (std::int32_t i = 0; i < kCells; ++i)
    {
        m_cells[i].onWalk = onWalk[i];
        m_cells[i].prevColumn = previous[i][0];
        m_cells[i].prevRow = previous[i][1];
    }
    m_column = column;
    m_row = row;
    return {};
}

} // namespace TheGame::PlatformSwitcher
