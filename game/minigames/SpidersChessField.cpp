/*
 * Keeps the board as row-major cells that each name the chip standing there, and the chips as two
 * parallel vectors (cell and colour) indexed by chip number, so PutChip and MoveChip update both
 * sides together. MarkMoves clears the marks, flags every cell the opposite colour attacks, then
 * the cells the chip on from can slide to, all through Walk along the configured directions.
 * IsSolved and SkipTargets read the slot list built by FindSlotCells, so the slots must be set and
 * FindSlotCells called before either is used.
 */
#include "game/minigames/SpidersChessField.h"

namespace TheGame::SpidersChess
{

Field::Field(std::uint32_t width, std::uint32_t rows,
             std::vector<std::pair<std::int32_t, std::int32_t>> directions)
    : m_width(width), m_rows(rows), m_cells(static_cast<std::size_t>(width) * rows),
      m_directions(std::move(directions))
{
}

std::int32_t Field::AddChip(std::int32_t cell, std::int32_t colour)
{
    // The new chip's number is the count before the push, so chips are numbered 0, 1, 2 in the
    // order added.
    const auto chip = static_cast<std::int32_t>(m_chipCells.size());
    m_chipCells.push_back(kNone);
    m_chipColours.push_back(colour);
    PutChip(chip, cell);
    return chip;
}

void Field::ClearChips()
{
    for (Cell& cell : m_cells)
        cell.chip = kNone;
    // Colours and the chip count stay; only positions are dropped, and PutChip brings each chip
    // back.
    for (std::int32_t& cell : m_chipCells)
        cell = kNone;
}

void Field::PutChip(std::int32_t chip, std::int32_t cell)
{
    // The chip's old cell is not cleared here; MoveChip does that for a chip already on the field.
    m_cells[cell].chip = chip;
    m_chipCells[chip] = cell;
}

void Field::MoveChip(std::int32_t chip, std::int32_t cell)
{
    const std::int32_t from = m_chipCells[chip];
    // The old cell is emptied only while it still names this chip, so a cell another chip has
    // since taken keeps that chip.
    if (from != kNone && m_cells[from].chip == chip)
        m_cells[from].chip = kNone;
    PutChip(chip, cell);
}

template <typename Visit>
void Field::Walk(std::int32_t cell, std::int32_t dx, std::int32_t dy, Visit visit) const
{
    // 64-bit steps: nothing wraps however far a direction reaches.
    std::int64_t column = cell % static_cast<std::int64_t>(m_width) + dx;
    // The walk starts one step away, so the origin is never visited: width 4, cell 6, step (1, 0)
    // gives column 3, row 1, visiting cell 7, then column 4 ends it.
    std::int64_t row = cell / static_cast<std::int64_t>(m_width) + dy;
    while (column >= 0 && column < m_width && row >= 0 && row < m_rows)
    {
        const auto index = static_cast<std::int32_t>(row * m_width + column);
        // The first chip met stops the walk without being visited, so slides and attacks both end
        // just before it.
        if (m_cells[index].chip != kNone)
            return;
        visit(index);
        column += dx;
        row += dy;
    }
}

void Field::ClearMarks()
{
    for (Cell& cell : m_cells)
    {
        cell.reachable = false;
        cell.attacked = false;
        cell.attackers.clear();
    }
}

void Field::MarkMoves(std::int32_t from)
{
    ClearMarks();
    const std::int32_t colour = m_chipColours[m_cells[from].chip];
    for (std::int32_t a = 0; a < GetCellCount(); ++a)
    {
        const std::int32_t chip = m_cells[a].chip;
        // Every chip of the other colour attacks along every direction with the same sliding rule
        // as a move.
        if (chip == kNone || m_chipColours[chip] == colour)
            continue;
        for (const auto& [dx, dy] : m_directions)
            Walk(a, dx, dy,
                 [this, a](std::int32_t index)
                 {
                     m_cells[index].attacked = true;
                     // The attacker is recorded by its cell a, not by its chip number.
                     m_cells[index].attackers.push_back(a);
                 });
    }
    m_selected = from;
    // Reachable and attacked are set independently, so one cell can be both; nothing here refuses
    // a move.
    for (const auto& [dx, dy] : m_directions)
        Walk(from, dx, dy, [this](std::int32_t index) { m_cells[index].reachable = true; });
}

void Field::FindSlotCells()
{
    m_slotCells.clear();
    for (std::int32_t i = 0; i < GetCellCount(); ++i)
        if (m_cells[i].slot != 0)
            m_slotCells.push_back(i);
}

bool Field::IsSolved() const
{
    for (const std::int32_t index : m_slotCells)
    {
        const Cell& cell = m_cells[index];
        if (cell.chip == kNone || m_chipColours[cell.chip] != cell.slot)
            return false;
    }
    return true;
}

std::vector<std::int32_t> Field::SkipTargets() const
{
    std::vector<std::int32_t> targets(m_chipCells.size(), kNone);
    for (const std::int32_t colour : {kGold, kSilver})
    {
        std::size_t next = 0;
        for (std::size_t chip = 0; chip < m_chipCells.size(); ++chip)
        {
            if (m_chipColours[chip] != colour)
                continue;
            // Each colour's search resumes where its last chip left off, so every slot goes to one
            // chip: slots at cells 3 (gold), 5 (silver), 8 (gold) and gold chips 0 and 2 give chip
            // 0 cell 3 and chip 2 cell 8.
            while (next < m_slotCells.size() && m_cells[m_slotCells[next]].slot != colour)
                ++next;
            // Chips beyond their colour's slots keep kNone.
            if (next == m_slotCells.size())
                break;
            targets[chip] = m_slotCells[next++];
        }
    }
    // A chip that stays keeps its cell: whoever was to land there stays
    // too, until nothing changes.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (std::size_t chip = 0; chip < targets.size(); ++chip)
        {
            const std::int32_t target = targets[chip];
            if (target == kNone)
                continue;
            const std::int32_t holder = m_cells[target].chip;
            // A chip already standing on its own target is its own holder and keeps it.
            if (holder != kNone && holder != static_cast<std::int32_t>(chip) &&
                targets[holder] == kNone)
            {
                targets[chip] = kNone;
                // Dropping one target can make another chip's target blocked, so the pass repeats;
                // it ends because each change only turns a target into kNone.
                changed = true;
            }
        }
    }
    return targets;
}

} // namespace TheGame::SpidersChess
