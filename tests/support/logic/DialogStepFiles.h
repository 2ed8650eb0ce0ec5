#pragma once

// Content for the frame's dialog, comment, rapid-click, video and reward
// steps, laid over the harness's copy of the sample before the game starts.

#include <string>

namespace TestSupport
{

class GameLogicHarness;

// Texts under "gameplay": dialog "chat" (p1, p10, p2), scene comments
// "bench" and the random group "gulls" (two texts), and, unless left out,
// rapid-click comments "calm" and "slow".
std::string DialogStepTexts(bool rapidClickComments = true);
// Adds the texts to the installed texts file, and lists them where the
// sample's own rapid-click comments stood (so those are gone either way).
void InstallDialogStepTexts(const GameLogicHarness& harness, bool rapidClickComments = true);

// Stage "pier" (a plain location with a "bench" layer at (300, 200) 100 x
// 40) and stage "dig" (a hidden-object search of two groups), both in the
// sample's first level; a dialog quest "hear_chat" for dialog "chat" on the
// pier; a 16 x 16 clip of 40 frames at "data\video\clip.ogv".
void InstallDialogStepLocations(const GameLogicHarness& harness);

// Bonus "coin" (10 points), bonus "gem" (30, add_score 0), plate "medal"
// (100, icon "medal_icon") and plate "ribbon" (5, no icon).
std::string RewardScoreXml();

} // namespace TestSupport
