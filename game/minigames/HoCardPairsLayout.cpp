/*
 * Reads and checks a card-pairs layout file: the field's columns and rows, an optional tutor flag,
 * and one pair index per card for both layers. Read parses the file and hands the root to
 * FromRoot, which checks it. Any read or parse error or any invalid layout ends the game through
 * QuestAbort.
 */
#include "game/minigames/HoCardPairsLayout.h"

#include <memory>

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "quests/QuestLog.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

namespace TheGame::HoCardPairs
{

namespace
{

[[noreturn]] void Refuse(const std::string& path, const std::wstring& fault)
{
    VovizUrozez::QuestAbort(L"Card pairs layout '" + VovizUrozez::Wide(path) + L"': " + fault +
                            L"!");
}

} // namespace

std::string HoCardPairsLayout::PathOf(const std::string& name)
{
    return "data\\ho_card_pairs\\layouts\\" + name + ".xml";
}

HoCardPairsLayout HoCardPairsLayout::Read(const std::string& path)
{
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(path, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        // A file that cannot be read aborts with the parser's own message.
        VovizUrozez::QuestAbort(error.GetMessageText());
    }
    return FromRoot(root.get(), path);
}

HoCardPairsLayout HoCardPairsLayout::FromRoot(GameTools::XMLNode<char>* root,
                                              const std::string& path)
{
    if (root == nullptr)
        Refuse(path, L"no root element");
    HoCardPairsLayout layout;
    std::uint32_t field[2] = {0, 0};
    // The field holds the columns and then the rows; a missing attribute leaves both at zero,
    // which the next check rejects.
    if (const char* value = root->GetAttribute("field"))
        ZephraEngine::ParseUInts(value, field, 2);
    if (field[0] == 0 || field[1] == 0)
        Refuse(path, L"the field has no cells");
    // Counted in 64 bits: a huge field must not wrap into a small one.
    const std::uint64_t cells = std::uint64_t{field[0]} * field[1];
    const auto cards = root->GetElementChildren();
    // Both layers need a card for each cell. For example, a field of "6 2" has 12 cells and needs
    // 24 child elements; any children beyond that are ignored.
    if (cards.size() < 2 * cells)
        Refuse(path, L"fewer than " + std::to_wstring(2 * cells) + L" cards");
    layout.m_columns = field[0];
    layout.m_rows = field[1];
    bool tutor = false;
    // Without the attribute, no tutor glow is given.
    root->ReadBoolAttribute("is_needed_tutor", tutor);
    layout.m_tutor = tutor;

    layout.m_indices.reserve(2 * cells);
    for (std::size_t i = 0; i < 2 * cells; ++i)
    {
        std::uint32_t index = 0;
        // A card without an index attribute takes pair index 0.
        if (const char* value = cards[i]->GetAttribute("index"))
            index = ZephraEngine::StrToUInt32(value);
        if (index >= cells)
            Refuse(path, L"card " + std::to_wstring(i) + L" has index " + std::to_wstring(index) +
                             L", beyond the " + std::to_wstring(cells) + L" pairs");
        layout.m_indices.push_back(index);
    }
    return layout;
}

} // namespace TheGame::HoCardPairs
