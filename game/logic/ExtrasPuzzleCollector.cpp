/*
 * Reads a piece number that a script writes into the bound variable and checks it. A valid piece
 * is recorded in m_found as a zero-based index and sets the achievement variables; the piece that
 * completes the set also sets the all-collected flag. Bind must run first, as Update returns while
 * the variable pointer is null. Store and Load pass m_found to and from the saved collector state.
 */
#include "game/logic/ExtrasPuzzleCollector.h"

#include <optional>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "game/shell/CollectedPieces.h"
#include "scenes/SceneVariableManager.h"

namespace TheGame
{

namespace
{

// The piece number of plain digits from 1 to the piece count.
std::optional<std::uint32_t> PieceNumber(const std::string& text)
{
    // Nine digits at most keep value * 10 + digit within 32 bits: 999,999,999 is below
    // 4,294,967,295.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // Zero and numbers above kPuzzlePieceCount parse but are refused.
    if (value < 1 || value > kPuzzlePieceCount)
        return std::nullopt;
    return value;
}

} // namespace

void ExtrasPuzzleCollector::Bind(SceneTools::SceneVariableManager& variables)
{
    m_collected = &variables.GetOrCreateVar(kCollectedVariable);
    m_allCollected = &variables.GetOrCreateVar(kAllCollectedVariable);
    m_achievement = &variables.GetOrCreateVar(kAchievementVariable);
    m_achievementId = &variables.GetOrCreateVar(kAchievementIdVariable);
}

void ExtrasPuzzleCollector::Update()
{
    if (m_collected == nullptr || m_collected->empty())
        return;
    const std::optional<std::uint32_t> piece = PieceNumber(*m_collected);
    if (!piece)
    {
        // Anything else would count towards the 45 and the achievement.
        if (ZephraEngine::MessageManager::instance != nullptr)
            ZephraEngine::MessageManager::instance->Warning(
                L"Extras puzzle: refused piece '" + ZephraEngine::NarrowToWide(*m_collected) +
                L"'");
        m_collected->clear();
        return;
    }
    // "07" and "7" are one piece, reported alike.
    *m_achievement = "1";
    *m_achievementId = std::to_string(*piece);
    // The size before the insert tells whether this piece completed the set. A duplicate leaves
    // the size unchanged, so the flag is set only when a new piece takes the count from one short
    // to full.
    const std::size_t before = m_found.size();
    m_found.insert(*piece - 1);
    m_collected->clear();
    if (before == kPuzzlePieceCount - 1 && m_found.size() == kPuzzlePieceCount)
        *m_allCollected = "1";
}

void ExtrasPuzzleCollector::StoreCollectedPieces(ExtrasPuzzleCollectorState& state) const
{
    TheGame::StoreCollectedPieces(m_found, state);
}

void ExtrasPuzzleCollector::LoadCollectedPieces(const ExtrasPuzzleCollectorState& state)
{
    m_found = TheGame::LoadCollectedPieces(state);
}

} // namespace TheGame
