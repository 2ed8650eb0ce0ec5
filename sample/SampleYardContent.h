#pragma once

// Lantern Yard, where the sample's story starts: a shed that only comments,
// a bench whose close-up holds three lamps and, once they burn, a drawer
// with the key; the key opens the chest (a short film) and the chest the
// door to the shop. The art is drawn with cairo.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"

namespace SampleContent
{

// The yard's stage, for the first level's list.
std::string YardStage();
// Inside "gameplay": the intro, the comments, the lamps and the map titles.
std::string YardTexts();
// The yard's quests and its close-ups' for quest_se.xml; the last of them
// is kYardFinalQuest.
std::string YardQuests(bool testWorld);
inline constexpr const char* kYardFinalQuest = "open_chest";
// The glints' shader for the common list (game-wide: close-ups glint
// too), its picture beside it.
std::string GlintResources();
// The story's places the diary has an entry for, in the book's order.
std::vector<std::string> DiaryEntries();
// The diary's list of those places, for its left page.
std::string DiaryPlaces();
// The yard's nodes of the navigation graph.
std::string YardNavigation();
// A scene of the yard ("yard", "bench_closeup", "drawer_closeup") as the
// player sees it, the whole screen drawn into that size: a close-up over
// the darkened yard, the lamps lit when lit.
TestSupport::Picture YardView(const std::string& scene, std::uint32_t width, std::uint32_t height,
                              bool lit);

void WriteYardContent(const std::filesystem::path& folder);

} // namespace SampleContent
