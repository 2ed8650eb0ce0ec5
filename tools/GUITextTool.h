#pragma once

// Every text the player sees, read once from data\texts\texts.xml and found
// by the slash-joined element names below the root. The file's language and
// letter settings go to the C runtime and the GUI manager.

#include <cstddef>
#include <string>
#include <string_view>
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
    std::wstring GetText(std::string_view key) const;
    // No log line: for callers that probe.
    bool HasText(std::string_view key) const;
    // Appends every key below path (with or without its trailing "/"),
    // without the path, in key order. An empty path appends nothing.
    void GetKeysUnder(std::string_view path, std::vector<std::string>& keys) const;

    bool IsHardLineBreak() const { return m_hardLineBreak; }

    // The table in key order, one entry per key.
    std::size_t GetTextCount() const { return m_entries.size(); }
    std::string_view GetKeyAt(std::size_t index) const;
    std::wstring GetTextAt(std::size_t index) const;

private:
    // Offsets into the two stores, which only grow while the file is read.
    struct Entry
    {
        std::size_t keyStart;
        std::size_t keyLength;
        std::size_t textStart;
    };

    std::string_view KeyOf(const Entry& entry) const;
    // The first entry whose key is not less than key.
    std::vector<Entry>::const_iterator LowerBound(std::string_view key) const;
    const Entry* Find(std::string_view key) const;
    void SortAndDropRepeats();

    // Keys back to back; texts in UTF-8, each followed by a zero,
    // widened when asked for: a quarter of the memory, and a large file is
    // read without converting texts nobody asks for.
    std::string m_keys;
    std::string m_texts;
    std::vector<Entry> m_entries;
    bool m_hardLineBreak = false;
};

} // namespace GUITools
