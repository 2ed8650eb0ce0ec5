#pragma once

// The sample's extras: the window in the main menu (its layers and its part
// of the menu's script), the soundtrack's titles, a concept picture, a personalised
// wallpaper and the extras puzzle with its pieces.

#include <filesystem>
#include <string>

namespace SampleContent
{

// The layers of "window_extras", for the menu scene's layer list.
std::string ExtrasWindowLayers();
// Lua: update_extras(p, pushed, close_window), called while the window is open.
std::string ExtrasScript();
// The extras' texts, for the texts file's root.
std::string ExtrasTexts();
void WriteExtrasContent(const std::filesystem::path& folder);

} // namespace SampleContent
