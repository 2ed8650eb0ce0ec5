/*
 * Loads every text of the game's text file into three flat stores: keys joined end to end in
 * m_keys, NUL-terminated texts in m_texts, and one Entry per text holding offsets into both.
 * PathWalker turns each element that has an attribute into a key built from its element path, with
 * the first attribute's value as its text. The entries are then sorted by key with the first
 * occurrence kept, and every lookup is a binary search over them. The constructor also passes the
 * input letters, the no-break letters, the language and the line-break mode from the file on to
 * the GUI manager and the locale.
 */
#include "tools/GUITextTool.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Locale.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "tools/XMLParserLocal.h"

using ZephraEngine::MessageManager;

namespace GUITools
{
namespace
{

void LogError(const std::wstring& text)
{
    MessageManager::instance->Error(text);
}

std::wstring Widen(const char* text)
{
    std::wstring wide;
    GameTools::AppendWide(text, wide);
    return wide;
}

// Hands visit every node below the root with an attribute, in document
// order, with its path (the element names from the root's child down, joined
// by "/") and its first attribute's value. pugixml's walk keeps no stack of
// its own, so depth is safe.
template <typename Visit>
class PathWalker : public pugi::xml_tree_walker
{
public:
    explicit PathWalker(Visit& visit) : m_visit(visit) {}

    // Top-level nodes after the first count as children of the root, after
    // its own, as the node reader files them.
    void WalkBelow(pugi::xml_node root)
    {
        // traverse visits the root's descendants with depth 0 for its direct children, so each of
        // them starts a new path.
        root.traverse(*this);
        for (pugi::xml_node top = root.next_sibling(); top; top = top.next_sibling())
        {
            // Each later top-level node starts a path of its own name, and the offset of 1 places
            // its descendants one level below it.
            Enter(top, 0);
            m_levelBelowStart = 1;
            top.traverse(*this);
            m_levelBelowStart = 0;
        }
    }

    bool for_each(pugi::xml_node& node) override
    {
        Enter(node, m_levelBelowStart + static_cast<std::size_t>(depth()));
        return true;
    }

private:
    // E.g. for <menu><start t="Go"/></menu> under the root, menu is level 0 with path "menu"
    // ending at 4; start is level 1, so the path is cut back to 4 and given "/start", and visit
    // receives "menu/start" and "Go".
    void Enter(const pugi::xml_node& node, std::size_t level)
    {
        if (level == 0)
        {
            m_path.clear();
        }
        else
        {
            m_path.resize(m_pathEnds[level - 1]);
            m_path += '/';
        }
        m_path += node.name();
        // Grows the table only when a deeper level first appears; shallower levels reuse their
        // slots.
        if (m_pathEnds.size() <= level)
            m_pathEnds.resize(level + 1);
        m_pathEnds[level] = m_path.size();
        if (const pugi::xml_attribute first = node.first_attribute(); first && !m_path.empty())
            m_visit(m_path, first.value());
    }

    Visit& m_visit;
    std::size_t m_levelBelowStart = 0;
    // Where each open level's name ends in the path.
    std::vector<std::size_t> m_pathEnds;
    std::string m_path;
};

pugi::xml_node ChildOfRoot(pugi::xml_node root, const char* name)
{
    // Searches the root's own children first, then the root's top-level siblings, matching the
    // name exactly.
    if (const pugi::xml_node child = root.child(name))
        return child;
    for (pugi::xml_node top = root.next_sibling(); top; top = top.next_sibling())
        if (std::strcmp(top.name(), name) == 0)
            return top;
    return {};
}

} // namespace

GUITextTool::GUITextTool()
{
    pugi::xml_document document;
    bool loaded = false;
    std::size_t fileSize = 0;
    try
    {
        std::unique_ptr<ZephraEngine::FileTextual> file =
            ZephraEngine::FileManager::instance->OpenTextFile(kTextsFile);
        // The size is read before parsing and used below to size the stores.
        fileSize = file->GetStream()->GetSize();
        loaded = GameTools::LoadDocument(*file, document);
    }
    catch (const ZephraEngine::FileError& error)
    {
        LogError(error.GetMessageText());
        loaded = false;
    }
    // Covers both a file error and a parse failure; the stores then stay empty, so GetText answers
    // every non-empty key with "***" and the GUI settings below are left as they are.
    if (!loaded)
    {
        LogError(L"Incorrect 'data\\texts\\texts.xml' format");
        return;
    }
    const pugi::xml_node root = document.first_child();

    // Reserved from the file's size (a bound for UTF-8 texts, a generous
    // guess for the rest), so a large file's stores seldom regrow: each
    // regrowth copies megabytes into new pages.
    m_keys.reserve(fileSize);
    m_texts.reserve(fileSize);
    // Assumes about one entry per 32 bytes of file.
    m_entries.reserve(fileSize / 32);
    const auto add = [this](const std::string& path, const char* value)
    {
        // E.g. the first text "menu/start" = "Start" gives entry {0, 10, 0}; m_keys becomes
        // "menu/start" and m_texts "Start" plus its NUL, so the next entry starts at key offset 10
        // and text offset 6.
        m_entries.push_back({m_keys.size(), path.size(), m_texts.size()});
        m_keys += path;
        // The terminating NUL is stored too, so Widen can read a text from its start offset alone.
        m_texts.append(value, std::strlen(value) + 1);
    };
    PathWalker<decltype(add)>(add).WalkBelow(root);
    // Must run before any lookup, since LowerBound needs m_entries sorted by key.
    SortAndDropRepeats();

    ZephraEngine::GUIManager* gui = ZephraEngine::GUIManager::instance;
    // A missing node and a missing letters attribute are logged separately; in both cases the GUI
    // keeps its current input letters.
    if (const pugi::xml_node input = ChildOfRoot(root, "input_letters"); !input)
        LogError(L"(GUITextTool::GUITextTool): Input letters node not found");
    else if (const pugi::xml_attribute letters = input.attribute("letters"); !letters)
        LogError(L"(GUITextTool::GUITextTool): Letters for input not found");
    else
        gui->SetInputLetters(Widen(letters.value()));

    // Optional: only an existing node that lacks its attribute is logged.
    if (const pugi::xml_node noBreak = ChildOfRoot(root, "no_break_lines_letters"); noBreak)
    {
        if (const pugi::xml_attribute letters = noBreak.attribute("letters"); !letters)
            LogError(L"(GUITextTool::GUITextTool): No break lines letters not found");
        else
            gui->SetNoBreakLinesLetters(Widen(letters.value()));
    }

    const std::wstring language = Widen(root.attribute("language").value());
    if (language.empty())
    {
        LogError(L"(GUITextTool::GUITextTool): Unknown language");
    }
    else
    {
        bool fellBack = false;
        // SetTextLanguage sets fellBack when it used another locale, whose name it returns.
        const std::string locale =
            ZephraEngine::SetTextLanguage(ZephraEngine::WideToNarrow(language), fellBack);
        if (fellBack)
            MessageManager::instance->Warning(L"(GUITextTool::GUITextTool): Language '" + language +
                                              L"' is not installed, using " +
                                              ZephraEngine::NarrowToWide(locale));
    }

    if (const pugi::xml_attribute hard = root.attribute("hard_line_break"); hard)
    {
        // Parsed as a base-10 integer, and any non-zero value turns it on, e.g. "1" gives true,
        // while "0" or non-numeric text gives false.
        m_hardLineBreak = std::wcstol(Widen(hard.value()).c_str(), nullptr, 10) != 0;
        gui->SetBreakAnywhere(m_hardLineBreak);
    }
}

std::wstring GUITextTool::GetText(std::string_view key) const
{
    // An empty key gives an empty text without logging.
    if (key.empty())
        return {};
    if (const Entry* found = Find(key))
        return Widen(m_texts.data() + found->textStart);
    LogError(L"(GUITextTool::GetText): There is no '" +
             ZephraEngine::NarrowToWide(std::string(key)) + L"' text");
    return L"***";
}

bool GUITextTool::HasText(std::string_view key) const
{
    return Find(key) != nullptr;
}

void GUITextTool::GetKeysUnder(std::string_view path, std::vector<std::string>& keys) const
{
    if (path.empty())
        return;
    std::string prefix(path);
    // E.g. "menu" and "menu/" both become "menu/", so "menu/start" matches but "menuitem" does
    // not.
    if (prefix.back() != '/')
        prefix += '/';
    // Keys sharing a prefix sit together in sorted order, so the scan starts at the first key not
    // below the prefix and stops at the first key without it; results keep any deeper path such as
    // "start/label" and are appended after what keys already holds.
    for (auto it = LowerBound(prefix); it != m_entries.end() && KeyOf(*it).starts_with(prefix);
         ++it)
        keys.emplace_back(KeyOf(*it).substr(prefix.size()));
}

std::string_view GUITextTool::GetKeyAt(std::size_t index) const
{
    // at() throws std::out_of_range past the last entry; indices follow sorted key order, not
    // document order.
    return KeyOf(m_entries.at(index));
}

std::wstring GUITextTool::GetTextAt(std::size_t index) const
{
    return Widen(m_texts.data() + m_entries.at(index).textStart);
}

std::string_view GUITextTool::KeyOf(const Entry& entry) const
{
    return {m_keys.data() + entry.keyStart, entry.keyLength};
}

std::vector<GUITextTool::Entry>::const_iterator GUITextTool::LowerBound(std::string_view key) const
{
    // Valid only while m_entries is sorted by key, which the constructor ensures.
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [this](const Entry& entry, std::string_view wanted)
                            { return KeyOf(entry) < wanted; });
}

const GUITextTool::Entry* GUITextTool::Find(std::string_view key) const
{
    const auto found = LowerBound(key);
    // LowerBound gives the first key not below the wanted one; only an exact match counts.
    return found != m_entries.end() && KeyOf(*found) == key ? &*found : nullptr;
}

// Entries arrive in document order, and a key's first occurrence wins.
// Files mostly list their keys in order already, so that is checked first.
void GUITextTool::SortAndDropRepeats()
{
    // Uses >= so equal neighbours also fail the check, and repeated keys never skip the sort and
    // the removal of duplicates.
    const auto notAscending = [this](const Entry& a, const Entry& b)
    { return KeyOf(a) >= KeyOf(b); };
    // Strictly ascending keys hold no repeats, so nothing is left to do.
    if (std::adjacent_find(m_entries.begin(), m_entries.end(), notAscending) == m_entries.end())
        return;
    // Keys are stored in document order, so their offsets break ties.
    std::sort(m_entries.begin(), m_entries.end(),
              [this](const Entry& a, const Entry& b)
              {
                  const int order = KeyOf(a).compare(KeyOf(b));
                  // E.g. keys "b", "a", "b" at offsets 0, 1, 2 sort to a(1), b(0), b(2).
                  return order < 0 || (order == 0 && a.keyStart < b.keyStart);
              });
    const auto repeats =
        std::unique(m_entries.begin(), m_entries.end(),
                    [this](const Entry& a, const Entry& b) { return KeyOf(a) == KeyOf(b); });
    // unique keeps the first of each run of equal keys, here b at offset 0, the earlier one in the
    // document; the dropped entries' bytes stay in m_keys and m_texts, no longer referenced.
    m_entries.erase(repeats, m_entries.end());
}

} // namespace GUITools
