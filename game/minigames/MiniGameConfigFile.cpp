/*
 * Opens a minigame's XML file in the constructor and turns a read error, a missing root or a
 * reader's fault text into a quest abort. The abort message names the game, the kind of file and
 * its path.
 */
#include "game/minigames/MiniGameConfigFile.h"

#include <utility>

#include "engine/core/Error.h"
#include "quests/QuestLog.h"
#include "tools/XMLParser.h"

namespace TheGame
{

MiniGameConfigFile::MiniGameConfigFile(const std::string& game, std::wstring_view kind,
                                       std::string file)
    : m_game(VovizUrozez::Wide(game)), m_kind(kind), m_file(std::move(file))
{
    try
    {
        GameTools::XMLParser().ParseFile(m_file, m_root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        VovizUrozez::QuestAbort(error.GetMessageText());
    }
    // Root() dereferences m_root without a check, so a parse that leaves it null must abort here.
    if (m_root == nullptr)
        Fault(L"has no root element!");
}

MiniGameConfigFile::~MiniGameConfigFile() = default;

void MiniGameConfigFile::Check(const std::wstring& fault) const
{
    // An empty text means the reader found nothing wrong, so nothing happens.
    if (!fault.empty())
        Fault(fault);
}

void MiniGameConfigFile::Fault(const std::wstring& fault) const
{
    VovizUrozez::QuestAbort(L"Mini game '" + m_game + L"': " + m_kind + L" '" +
                            VovizUrozez::Wide(m_file) + L"' " + fault);
}

} // namespace TheGame
