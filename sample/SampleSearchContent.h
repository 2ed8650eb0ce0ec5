#pragma once

// The sample's hidden-object search: the shop, where a bell, a cup, a book
// and three coins wait on the shelves. Each finished group earns a bonus;
// the whole search a plate, and then the story ends. A bell sparkles, rapid
// misclicks play the penalty video, and an extras-puzzle piece lies by the
// counter.

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/ImageFixtures.h"

namespace SampleContent
{

// The shop's stage, for the first level's list.
std::string SearchStage();
// The shop's node of the navigation graph.
std::string SearchNavigation();
// The shop's group titles, its plate and its map title, inside "gameplay".
std::string SearchTexts();
// The harbour's door to the shop.
std::string SearchDoorLayer();
// Lua for the harbour's update: the door leads to the shop.
std::string SearchDoorScript();
// The miss cross, inside the common list's "resources".
std::string SearchCommonResourcesXml();
// The shop as the player sees it on arrival, the whole screen drawn into
// that size.
TestSupport::Picture ShopView(std::uint32_t width, std::uint32_t height);

void WriteSearchContent(const std::filesystem::path& folder);

} // namespace SampleContent
