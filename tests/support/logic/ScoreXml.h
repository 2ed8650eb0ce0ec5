#pragma once

// Score catalogue and score settings texts for the score tests and the
// score fuzz target's seeds.

#include <string>

namespace TestSupport
{

// A bonus without points, a plate with an icon, a bonus and a plate with
// icons, "-5", an oversized number, a duplicate name (the second wins with
// 7 points) and add_score 0.
std::string ScoreXml();
// One "popup_displacement" of value.
std::string ScoreSettingsXml(const std::string& value = "20 -30");

} // namespace TestSupport
