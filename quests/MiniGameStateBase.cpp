/*
 * Writes and reads the three shared minigame flags as one small side file, and builds the
 * per-minigame folder path after checking the name.
 */
#include "quests/MiniGameStateBase.h"

#include <cstdint>

#include "engine/core/ContentPath.h"
#include "engine/core/FileBinary.h"
#include "engine/core/StringUtils.h"
#include "quests/QuestLog.h"
#include "quests/SideFile.h"

namespace VovizUrozez
{

bool MiniGameStateBase::Save(const std::wstring& folder)
{
    // Each flag becomes exactly 0 or 1.
    const std::uint8_t bytes[kBaseInfoSize] = {
        static_cast<std::uint8_t>(m_completed ? 1 : 0),
        static_cast<std::uint8_t>(m_active ? 1 : 0),
        static_cast<std::uint8_t>(m_skipped ? 1 : 0),
    };
    return SaveSideFile(BaseInfoPath(folder), L"minigame state",
                        [&bytes](ZephraEngine::FileBinary& stream)
                        { stream.Write(bytes, kBaseInfoSize, 1); });
}

bool MiniGameStateBase::Load(const std::wstring& folder)
{
    std::uint8_t bytes[kBaseInfoSize] = {};
    if (!ReadSideFile(BaseInfoPath(folder), L"minigame state",
                      [&bytes](ZephraEngine::FileBinary& stream)
                      { stream.Read(bytes, kBaseInfoSize, 1); }))
        return false;
    // Assigned only after a successful read, so a failed load keeps the flags; any nonzero byte
    // counts as true.
    m_completed = bytes[0] != 0;
    m_active = bytes[1] != 0;
    m_skipped = bytes[2] != 0;
    return true;
}

std::wstring MiniGameStateBase::BaseInfoPath(const std::wstring& folder)
{
    // Joined with a backslash: folder "save\door" gives "save\door\base_info.mgs".
    return folder + L"\\" + kBaseInfoFile;
}

bool MiniGameStateBase::GetFolder(const std::wstring& gameplayFolder, const std::string& name,
                                  std::wstring& folder)
{
    const std::wstring wideName = Wide(name);
    // Bytes that are not UTF-8, or a zero, would name another folder.
    if (ZephraEngine::WideToNarrow(wideName) != name)
    {
        QuestError(L"Refused file name '" + wideName + L"'");
        return false;
    }
    // A name that survives the round trip must still be a valid single file name before it is
    // joined under the gameplay folder.
    if (!ZephraEngine::CheckFileName(wideName))
        return false;
    folder = gameplayFolder + L"\\" + wideName;
    return true;
}

} // namespace VovizUrozez
