#pragma once

// What the player's difficulty choice makes of the hint and skip buttons,
// the miss penalty and the sparkles, rebuilt from the profile every frame.

#include "quests/GlintTimings.h"
#include "quests/RapidClickSettings.h"

namespace TheGame
{

struct DifficultySettings;

struct HintSkipTimings
{
    // A hint or skip mode outside quick, normal and inactive (a profile can
    // store one) gives the normal timings; it is logged once per record, so
    // once per visit although the fill runs every frame.
    void Fill(const DifficultySettings& settings);

    bool hintEnabled = false;
    float hintRechargeTime = 0.0f; // seconds
    float hintRestartTime = 0.0f;  // seconds
    float hintConstant = 0.0f;
    bool skipEnabled = false;
    float skipRechargeTime = 0.0f; // seconds
    // Handed to the rapid-click manager as they are.
    VovizUrozez::RapidClickSettings misses;
    bool sparklesScenes = false;
    VovizUrozez::GlintTimings glints;
    bool sparklesHiddenObjects = false;

    bool unknownHintModeLogged = false;
    bool unknownSkipModeLogged = false;
};

} // namespace TheGame
