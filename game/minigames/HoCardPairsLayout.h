#pragma once

// The card-pairs layout file: the field (columns, rows) of one card layer,
// the tutor flag, and per card its pair index, layer 0 in row-major order
// then layer 1 under it. Whatever the file says is checked before a card is
// made: a layout that does not fit its field ends the program naming the
// file and the fault.

#include <cstdint>
#include <string>
#include <vector>

namespace GameTools
{
template <typename T>
class XMLNode;
}

namespace TheGame::HoCardPairs
{

class HoCardPairsLayout
{
public:
    // "data\ho_card_pairs\layouts\<name>.xml".
    static std::string PathOf(const std::string& name);
    // Parses path through the file manager; a missing or unreadable file
    // aborts with its FileError message.
    static HoCardPairsLayout Read(const std::string& path);
    // From a parsed root (null: the file had no element); path only names
    // the file in the abort message.
    static HoCardPairsLayout FromRoot(GameTools::XMLNode<char>* root, const std::string& path);

    std::uint32_t GetColumns() const { return m_columns; }
    std::uint32_t GetRows() const { return m_rows; }
    std::uint32_t GetCells() const { return m_columns * m_rows; }
    bool IsTutorNeeded() const { return m_tutor; }
    // 2 x cells entries, each below cells.
    const std::vector<std::uint32_t>& GetIndices() const { return m_indices; }

private:
    std::uint32_t m_columns = 0;
    std::uint32_t m_rows = 0;
    bool m_tutor = false;
    std::vector<std::uint32_t> m_indices;
};

} // namespace TheGame::HoCardPairs
