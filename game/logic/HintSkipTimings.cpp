/*
 * Turns the stored difficulty choices into the timings the hint and skip buttons use. Hint and
 * skip modes go through the same table: quick recharges in 30 seconds, inactive disables the
 * button, and any other value, known or not, gets 60 seconds. Out-of-range modes are reported at
 * most once per record through its logged flags. The miss penalty and both sparkle flags are
 * copied from the settings, while the remaining rapid-click and glint numbers are fixed.
 */
#include "game/logic/HintSkipTimings.h"

#include <string>

#include "engine/core/MessageManager.h"
#include "game/shell/DifficultySettings.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

struct ModeTimings
{
    bool enabled;
    float recharge;
};

ModeTimings TimingsOf(std::int32_t mode)
{
    switch (mode)
    {
    case DIFFICULTY_QUICK:
        return {true, 30.0f};
    case DIFFICULTY_INACTIVE:
        return {false, 0.0f};
    default:
        return {true, 60.0f};
    }
}

bool IsKnown(std::int32_t mode)
{
    // Every value from DIFFICULTY_QUICK to DIFFICULTY_INACTIVE inclusive counts as known.
    return mode >= DIFFICULTY_QUICK && mode <= DIFFICULTY_INACTIVE;
}

// A stored mode no screen can choose must not end the game: one error line.
void ReportUnknown(const wchar_t* what, std::int32_t mode, bool& logged)
{
    if (logged)
        return;
    // The flag is set before the null check, so a missing message manager still suppresses later
    // attempts.
    logged = true;
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(std::wstring(L"Unknown ") + what + L" = " +
                                        std::to_wstring(mode));
}

} // namespace

void HintSkipTimings::Fill(const DifficultySettings& settings)
{
    if (!IsKnown(settings.hintMode))
        ReportUnknown(L"HintDifficultyMode", settings.hintMode, unknownHintModeLogged);
    const ModeTimings hint = TimingsOf(settings.hintMode);
    hintEnabled = hint.enabled;
    hintRechargeTime = hint.recharge;
    // The restart time is always equal to the recharge time.
    hintRestartTime = hint.recharge;
    // Zero when hints are disabled.
    hintConstant = hint.enabled ? 5.0f : 0.0f;

    if (!IsKnown(settings.skipMode))
        ReportUnknown(L"SkipDifficultyMode", settings.skipMode, unknownSkipModeLogged);
    const ModeTimings skip = TimingsOf(settings.skipMode);
    skipEnabled = skip.enabled;
    skipRechargeTime = skip.recharge;

    // Only the penalty comes from the settings; 1.2 and 5 are fixed.
    misses = VovizUrozez::RapidClickSettings{settings.hiddenObjectPenalty, 1.2f, 5};
    sparklesScenes = settings.sparklesScenes;
    glints = VovizUrozez::GlintTimings{6.0f, 9.0f, 5.0f};
    sparklesHiddenObjects = settings.sparklesHiddenObjects;
}

} // namespace TheGame
