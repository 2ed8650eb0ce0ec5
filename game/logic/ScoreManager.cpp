/*
 * On construction, loads the score catalogue into m_entries, keyed by each element's "name"
 * attribute, and then the pop-up displacement from the settings file. GetEntry aborts on an
 * unknown name; ChangeEntry creates or edits an entry and changes only the fields whose request
 * text is not empty. Points from both the file and change requests go through ReadPoints, which
 * turns bad text into 0 with a warning.
 */
#include "game/logic/ScoreManager.h"

#include <cctype>
#include <limits>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{

namespace
{

using Node = GameTools::XMLNode<char>;

// A FileError from parsing aborts with its message; a null root makes the loaders return without
// reading anything.
std::unique_ptr<Node> ParseOrAbort(const char* path)
{
    std::unique_ptr<Node> root;
    try
    {
        GameTools::XMLParser().ParseFile(path, root);
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }
    return root;
}

std::string Attribute(Node& node, const char* name, const std::string& fallback)
{
    const char* value = node.GetAttribute(name);
    return value != nullptr ? value : fallback;
}

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

ScoreManager::ScoreManager()
{
    LoadScores();
    LoadSettings();
}

ScoreManager::~ScoreManager() = default;

// Blanks are trimmed from both ends and the rest has to be decimal digits only. Example: " 250 "
// gives 250; "-5", "", "   " and "4294967296" give 0 with a warning.
std::uint32_t ScoreManager::ReadPoints(const std::string& text, const std::string& entryName)
{
    // A negative or oversized number would wrap the total.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    std::uint64_t value = 0;
    bool valid = begin < end;
    for (std::size_t i = begin; valid && i < end; ++i)
    {
        const char c = text[i];
        valid = c >= '0' && c <= '9';
        if (valid)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // The check runs after each digit and ends the loop as soon as the value exceeds the
        // 32-bit limit, so the 64-bit accumulator can never overflow.
        if (value > std::numeric_limits<std::uint32_t>::max())
            valid = false;
    }
    if (valid)
        return static_cast<std::uint32_t>(value);
    MessageManager::instance->Warning(L"ScoreManager: points '" + NarrowToWide(text) +
                                      L"' of item '" + NarrowToWide(entryName) +
                                      L"' are no number of points; 0 is used");
    return 0;
}

void ScoreManager::LoadScores()
{
    std::unique_ptr<Node> root = ParseOrAbort(kScoreFile);
    if (root == nullptr)
        return;
    for (const auto* child : root->GetChildren())
    {
        Node& node = *child->node;
        auto entry = std::make_unique<ScoreEntry>();
        entry->isPlate = std::string_view(node.GetName()) == "plate";
        const std::string name = Attribute(node, "name", "");
        if (const char* points = node.GetAttribute("points"); points != nullptr)
            entry->points = ReadPoints(points, name);
        else
            MessageManager::instance->Warning(L"ScoreManager: score.xml item '" +
                                              NarrowToWide(name) + L"' has no points; 0 is used");
        if (entry->isPlate)
            entry->iconName = Attribute(node, "icon_name", "");
        // Any non-zero integer turns add_score on; without the attribute the entry keeps its
        // default of true.
        if (const char* add = node.GetAttribute("add_score"); add != nullptr)
            entry->addScore = StrToInt32(add) != 0;
        // A later element with the same name replaces the earlier one; elements with no name
        // attribute all share the empty key.
        m_entries[name] = std::move(entry);
    }
}

// Only "popup_displacement" elements are read; if there are several, the last one wins, and one
// without a value aborts.
void ScoreManager::LoadSettings()
{
    std::unique_ptr<Node> root = ParseOrAbort(kSettingsFile);
    if (root == nullptr)
        return;
    for (const auto* child : root->GetChildren())
    {
        Node& node = *child->node;
        if (std::string_view(node.GetName()) != "popup_displacement")
            continue;
        const char* value = node.GetAttribute("value");
        if (value == nullptr)
            MessageManager::instance->Abort(
                L"ScoreManager:LoadSettings(): score_settings.xml : 'popup_displacement' node has "
                L"no 'value' attribute");
        float numbers[2] = {0.0f, 0.0f};
        ParseFloats(value, numbers, 2);
        m_popupDisplacement = {numbers[0], numbers[1]};
    }
}

ScoreEntry& ScoreManager::GetEntry(const std::string& name)
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        MessageManager::instance->Abort(L"ScoreManager:: score.xml does not contain item: " +
                                        NarrowToWide(name));
    return *found->second;
}

void ScoreManager::ChangeEntry(const ChangeRequest& request)
{
    // operator[] inserts an empty slot for a new name, which becomes a plate entry with 0 points
    // and addScore true.
    std::unique_ptr<ScoreEntry>& slot = m_entries[request.name];
    if (slot == nullptr)
    {
        slot = std::make_unique<ScoreEntry>();
        slot->isPlate = true;
    }
    ScoreEntry& entry = *slot;
    if (!request.points.empty())
        entry.points = ReadPoints(request.points, request.name);
    // Any type other than "plate" clears isPlate.
    if (!request.type.empty())
        entry.isPlate = request.type == "plate";
    if (!request.icon.empty())
        entry.iconName = request.icon;
    if (!request.flag.empty())
        entry.addScore = StrToInt32(request.flag) != 0;
}

} // namespace TheGame
