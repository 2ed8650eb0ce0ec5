/*
 * Implements the part common to every quest: reading the shared attributes from its XML element,
 * the solved flag, and the open test over its dependencies. The solved flag carries two kinds of
 * bookkeeping: the tally of the graph the quest joined, and a change counter shared by all quests.
 * Tally counts move only through JoinTally and SetSolved, so they stay in step with the flags of
 * quests that count for progress.
 */
#include "quests/QuestItem.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/core/StringUtils.h"
#include "quests/LocationNode.h"
#include "quests/QuestLog.h"

namespace VovizUrozez
{

namespace
{

// Relaxed ordering is used: readers only compare its value, and it orders no other data.
std::atomic<std::uint64_t> g_solvedChanges{0};

} // namespace

QuestItem::QuestItem(const std::string& name, const std::string& scene,
                     GameTools::XMLNode<char>& element)
    : m_name(name), m_scene(scene)
{
    std::string glints;
    element.ReadStringAttribute("glints", glints);
    m_glints = ParseGlints(glints);
    element.ReadBoolAttribute("inactive_for_current_scene_search", m_inactiveForCurrentSceneSearch);
    element.ReadBoolAttribute("ignore_for_game_progress", m_ignoreForGameProgress);
    // Without the attribute, the priority keeps its default of 0.5.
    if (element.HasAttribute("priority"))
    {
        std::string priority;
        element.ReadStringAttribute("priority", priority);
        // Text that is not a number reads as 0 through strtof, while "inf" or "nan" reads as 0.5
        // and logs an error.
        m_priority = ParseWeight(priority, L"Quest '" + Wide(m_name) + L"' priority");
    }
    element.ReadStringAttribute("highlight_layer", m_highlightLayer);
    element.ReadStringAttribute("highlight_inventory_item", m_highlightInventoryItem);
}

void QuestItem::GetHighlight(HintResult& result) const
{
    result.layer = m_highlightLayer;
    result.item = m_highlightInventoryItem;
}

void QuestItem::SetLocation(LocationNode* location)
{
    m_location = location;
    // Without a location the index is 0.
    m_locationIndex = location != nullptr ? static_cast<std::uint32_t>(location->GetIndex()) : 0;
}

void QuestItem::SetSolved(bool solved)
{
    // An unchanged value returns at once, so repeated calls neither move the change counter nor
    // count twice in the tally.
    if (solved == m_solved)
        return;
    m_solved = solved;
    g_solvedChanges.fetch_add(1, std::memory_order_relaxed);
    // The change counter moves even for a quest with no tally or one ignored for progress; only
    // the tally skips them.
    if (m_tally == nullptr || m_ignoreForGameProgress)
        return;
    if (solved)
        ++m_tally->solved;
    else
        --m_tally->solved;
}

std::uint64_t QuestItem::GetSolvedChanges()
{
    return g_solvedChanges.load(std::memory_order_relaxed);
}

void QuestItem::JoinTally(QuestTally& tally)
{
    m_tally = &tally;
    if (m_ignoreForGameProgress)
        return;
    ++tally.counted;
    // A quest already solved when it joins is counted as solved at once, so the tally matches its
    // flag from the start.
    if (m_solved)
        ++tally.solved;
}

bool QuestItem::IsOpen() const
{
    if (m_solved)
        return false;
    // An unsolved quest with no dependencies is open, while one with a single unsolved dependency
    // is not.
    for (const QuestItem* dependency : m_dependencies)
    {
        if (!dependency->IsSolved())
            return false;
    }
    return true;
}

std::vector<std::string> QuestItem::ParseGlints(std::string text)
{
    // Keeps bytes from 0x80 up, so UTF-8 names survive.
    ZephraEngine::RemoveNonGraphic(text);
    std::vector<std::string> names;
    ZephraEngine::Split(text, '|', names);
    return names;
}

float QuestItem::ParseWeight(const std::string& text, const std::wstring& what)
{
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isfinite(value))
        return value;
    QuestError(L"Hints: " + what + L" '" + Wide(text) + L"' is not a finite number, 0.5 is used");
    return 0.5f;
}

std::string QuestItem::RequireAttribute(GameTools::XMLNode<char>& element,
                                        const char* attribute) const
{
    // QuestAbort throws, so the value is read only when the attribute exists.
    if (!element.HasAttribute(attribute))
        QuestAbort(L"Vudevu: Quest '" + Wide(m_name) + L"' has no '" + Wide(attribute) +
                   L"' attribute!");
    std::string value;
    element.ReadStringAttribute(attribute, value);
    return value;
}

} // namespace VovizUrozez
