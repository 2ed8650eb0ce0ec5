#pragma once

// The sample game's hidden-object list: the paper strip the entries sit on,
// the three strokes that cross a found group out, the trail behind a found
// object on its way to the list, the list's heading and the entries' font.

#include <filesystem>
#include <string>

namespace SampleContent
{

// Elements for a resource list's "gameplay/ui" element; the pictures lie in
// the inventory's folder, the trail is the inventory's.
std::string ItemsListResourcesXml();
// Elements for the texts file's "gameplay" element.
std::string ItemsListTexts();

// Writes the pictures into data\inventory\ho and the entries' font.
void WriteItemsListContent(const std::filesystem::path& folder, const std::string& fontFace);

} // namespace SampleContent
