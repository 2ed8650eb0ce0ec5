#pragma once

// The sample's hidden-object search: a shop beside the harbour with a few
// things to find in two groups. The shell it hides is handed out on the way
// back to the harbour.

#include <filesystem>
#include <string>

namespace SampleContent
{

// The shop's stage, for the first level's list.
std::string SearchStage();
// The shop's node of the navigation graph.
std::string SearchNavigation();
// The shop's group titles and its map title, inside "gameplay".
std::string SearchTexts();
// The harbour's door to the shop.
std::string SearchDoorLayer();
// Lua for the harbour's update: the door leads to the shop.
std::string SearchDoorScript();
void WriteSearchContent(const std::filesystem::path& folder);

} // namespace SampleContent
