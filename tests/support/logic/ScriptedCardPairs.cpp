/*
 * Implements a card-pairs game that appends every call the game logic makes to a Record shared
 * through a shared_ptr, so tests can still read the calls, counters and contexts after the game is
 * deleted. Its saved state is a single int32, written and read through the game's int-array file
 * helpers.
 */
#include "tests/support/logic/ScriptedCardPairs.h"

#include <cmath>
#include <utility>

#include "engine/gui/GUIManager.h"
#include "game/minigames/StateFiles.h"
#include "scenes/SceneServices.h"

namespace TestSupport
{

bool ScriptedCardPairsState::Save(const std::wstring& path)
{
    return TheGame::SaveIntArrayFile(path, {value});
}

bool ScriptedCardPairsState::Load(const std::wstring& path)
{
    std::vector<std::int32_t> values;
    // A file holding anything but exactly one number fails the load and leaves value as it was.
    if (!TheGame::LoadIntArrayFile(path, values) || values.size() != 1)
        return false;
    value = values[0];
    return true;
}

std::unique_ptr<VovizUrozez::HoAlternativeMinigame>
ScriptedCardPairs::Make(const TheGame::HoAlternativeContext& context,
                        const std::shared_ptr<Record>& record)
{
    return std::make_unique<ScriptedCardPairs>(context, record);
}

ScriptedCardPairs::ScriptedCardPairs(const TheGame::HoAlternativeContext& context,
                                     std::shared_ptr<Record> record)
    : HoAlternativeMinigame(context.textTool, context.variables, context.dataKeeper, context.sounds,
                            context.parentWindow),
      m_record(std::move(record))
{
    // Each construction stores its context and raises made, and the destructor raises deleted, so
    // made minus deleted is the number of live games.
    m_record->contexts.push_back(context);
    ++m_record->made;
    // The window is released in the destructor through SceneTools.
    m_window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(context.parentWindow);
    SetCursorName("cards");
}

ScriptedCardPairs::~ScriptedCardPairs()
{
    SceneTools::ReleaseGUIWindow(m_window);
    ++m_record->deleted;
}

void ScriptedCardPairs::Update(bool inputBlocked)
{
    ++m_record->updates;
    if (inputBlocked)
        ++m_record->blockedUpdates;
}

void ScriptedCardPairs::OnItemCollected(const ZephraEngine::Vector2& position)
{
    // Collecting clears the earned flag, so the logic takes one item for each Earn call. Positions
    // are rounded, so (120.4, 699.6) is recorded as "Collected 120 700".
    m_earned = false;
    m_record->calls.push_back("Collected " + std::to_string(std::lround(position.x)) + " " +
                              std::to_string(std::lround(position.y)));
}

void ScriptedCardPairs::Start(std::int32_t itemCount)
{
    m_record->calls.push_back("Start " + std::to_string(itemCount));
}

void ScriptedCardPairs::OnAllItemsCollected()
{
    m_earned = false;
    m_record->calls.push_back("AllCollected");
}

std::unique_ptr<VovizUrozez::HoAlternativeMinigameState> ScriptedCardPairs::CreateState() const
{
    return std::make_unique<ScriptedCardPairsState>();
}

void ScriptedCardPairs::GetState(VovizUrozez::HoAlternativeMinigameState& state) const
{
    // The state must come from CreateState, that is, be a ScriptedCardPairsState, because the cast
    // is unchecked.
    static_cast<ScriptedCardPairsState&>(state).value = m_value;
    m_record->calls.push_back("GetState " + std::to_string(m_value));
}

void ScriptedCardPairs::SetState(const VovizUrozez::HoAlternativeMinigameState& state)
{
    m_value = static_cast<const ScriptedCardPairsState&>(state).value;
    m_record->calls.push_back("SetState " + std::to_string(m_value));
}

} // namespace TestSupport
