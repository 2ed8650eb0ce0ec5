#pragma once

// Every text the player sees, read once from data\texts\texts.xml and found
// by the slash-joined element names below the root. The file's language and
// letter settings go to the C runtime and the GUI manager.

#include <map>
#include <string>
#include <vector>

namespace GUITools
{

class GUITextTool
{
public:
    static constexpr const char* kTextsFile = "data\\texts\\texts.xml";

    // Needs the GUI manager. A missing or broken file is logged and leaves
    // the tool without texts.
    GUITextTool();
    virtual ~GUITextTool() = default;

    GUITextTool(const GUITextTool&) = delete;
    GUITextTool& operator=(const GUITextTool&) = delete;

    // Empty for an empty key; "***" with an error line for a missing one.
    const std::wstring& GetText(const std::string& key) const;
    // No log line: for callers that probe.
    bool HasText(const std::string& key) const;
    // Appends every key below path (with or without its trailing "/"),
    // without the path, in key order. An empty path appends nothing.
    void GetKeysUnder(const std::string& path, std::vector<std::string>& keys) const;

    bool IsHardLineBreak() const { return m_hardLineBreak; }
    const std::map<std::string, std::wstring>& GetTexts() const { return m_texts; }

private:
    std::map<std::string, std::wstring> m_texts;
    std::wstring m_emptyText;
    std::wstring m_missingText = L"***";
    bool m_hardLineBreak = false;
};

} // namespace GUITools
