#pragma once

// The saved part every minigame shares: its three flags in
// "<folder>\base_info.mgs" (completed, active, skipped; one byte each, no
// header). A minigame's own state derives from it, calls Save or Load here
// first and then writes or reads its own file in the same folder.

#include <string>

namespace VovizUrozez
{

class MiniGameStateBase
{
public:
    static constexpr const wchar_t* kBaseInfoFile = L"base_info.mgs";
    static constexpr unsigned kBaseInfoSize = 3;

    MiniGameStateBase() = default;
    virtual ~MiniGameStateBase() = default;

    MiniGameStateBase(const MiniGameStateBase&) = delete;
    MiniGameStateBase& operator=(const MiniGameStateBase&) = delete;

    // Writes the flags through the file manager (folders made as needed).
    // False, with one error line naming the file, when it cannot be written;
    // the previous file is kept, and an open save batch fails.
    virtual bool Save(const std::wstring& folder);
    // Reads the flags: a missing, short or unreadable file logs one error
    // line naming it, returns false and leaves the flags as they were.
    virtual bool Load(const std::wstring& folder);

    static std::wstring BaseInfoPath(const std::wstring& folder);
    // gameplayFolder + "\" + name, the folder of a minigame's files. False,
    // with one error line, when name is not one safe file name: the state
    // then stays in memory only.
    static bool GetFolder(const std::wstring& gameplayFolder, const std::string& name,
                          std::wstring& folder);

    bool IsActive() const { return m_active; }
    bool IsCompleted() const { return m_completed; }
    bool IsSkipped() const { return m_skipped; }
    void SetActive(bool active) { m_active = active; }
    void SetCompleted(bool completed) { m_completed = completed; }
    void SetSkipped(bool skipped) { m_skipped = skipped; }

private:
    bool m_active = false;
    bool m_completed = false;
    bool m_skipped = false;
};

} // namespace VovizUrozez
