#pragma once

// The sample game's inventory bar: the bar's interface scene with its give-
// item pop-up and script, the strip's pictures, slot flash, motion curves
// and trail, a few items with their pictures and names, and the font the
// slots name their items in.

#include <filesystem>
#include <string>

namespace SampleContent
{

// Elements for the texts file's "gameplay" element.
std::string InventoryTexts();

// Writes data\ingame_ui\inventory.xml and its script, data\inventory (the
// item catalogue, its resource list and files) and the bar's font.
void WriteInventoryContent(const std::filesystem::path& folder, const std::string& fontFace);

} // namespace SampleContent
