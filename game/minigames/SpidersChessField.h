#pragma once

// The spiders chess board's rules without the GUI: cells in rows, chips of
// two colours on them, the configured slide directions, which cells the
// selected chip can reach and which the other colour attacks, the win test
// and where a skip puts each chip.

#include <cstdint>
#include <utility>
#include <vector>

namespace TheGame::SpidersChess
{

class Field
{
public:
    static constexpr std::int32_t kNone = -1;
    static constexpr std::int32_t kGold = 1;
    static constexpr std::int32_t kSilver = 2;

    struct Cell
    {
        // 0, or the colour that must end here.
        std::int32_t slot = 0;
        bool locked = false;
        // The chip standing here, or kNone.
        std::int32_t chip = kNone;
        bool reachable = false;
        bool attacked = false;
        // Cells of the chips that attack this one, in the order found.
        std::vector<std::int32_t> attackers;
    };

    Field() = default;
    // width x rows default cells, row-major.
    Field(std::uint32_t width, std::uint32_t rows,
          std::vector<std::pair<std::int32_t, std::int32_t>> directions);

    // Chip of colour 1 or 2 on an empty cell; returns its index.
    std::int32_t AddChip(std::int32_t cell, std::int32_t colour);
    // Takes every chip off the field.
    void ClearChips();
    // Puts a chip that is off the field on an empty cell.
    void PutChip(std::int32_t chip, std::int32_t cell);
    // Moves a chip to an empty cell.
    void MoveChip(std::int32_t chip, std::int32_t cell);

    // Marks what the chip on cell from can reach and what the other colour
    // attacks; from must hold a chip.
    void MarkMoves(std::int32_t from);
    void ClearMarks();
    // Every slot cell holds a chip of its colour (true without slots).
    bool IsSolved() const;
    // Where each chip goes at a skip: per colour in ascending order, that
    // colour's slot cells in cell order to its chips in chip order. A chip
    // beyond its colour's slots stays, and so does one whose slot is held by
    // a chip that stays, so no cell ends with two chips. kNone: it stays.
    std::vector<std::int32_t> SkipTargets() const;

    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetRows() const { return m_rows; }
    std::int32_t GetCellCount() const { return static_cast<std::int32_t>(m_cells.size()); }
    Cell& GetCell(std::int32_t index) { return m_cells[index]; }
    const Cell& GetCell(std::int32_t index) const { return m_cells[index]; }
    const std::vector<std::int32_t>& GetSlotCells() const { return m_slotCells; }
    // Call after the slots are set.
    void FindSlotCells();
    std::int32_t GetChipCount() const { return static_cast<std::int32_t>(m_chipCells.size()); }
    std::int32_t GetChipCell(std::int32_t chip) const { return m_chipCells[chip]; }
    std::int32_t GetChipColour(std::int32_t chip) const { return m_chipColours[chip]; }
    std::int32_t GetSelected() const { return m_selected; }

private:
    // Each empty cell from cell in steps of (dx, dy), up to the first chip or
    // the field's edge.
    template <typename Visit>
    void Walk(std::int32_t cell, std::int32_t dx, std::int32_t dy, Visit visit) const;

    std::uint32_t m_width = 0;
    std::uint32_t m_rows = 0;
    std::vector<Cell> m_cells;
    std::vector<std::int32_t> m_slotCells;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_directions;
    std::vector<std::int32_t> m_chipCells;
    std::vector<std::int32_t> m_chipColours;
    std::int32_t m_selected = kNone;
};

} // namespace TheGame::SpidersChess
