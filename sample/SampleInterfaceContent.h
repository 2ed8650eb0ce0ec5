#pragma once

// The sample game's interface scene "data\ui\gui_loaded.xml", loaded all
// game: the container layers, the credits window, the Credits and Quit
// buttons and the menu-button maps; plus the game's cursors with their
// pictures and system-cursor images.

#include <filesystem>
#include <string>
#include <vector>

namespace SampleContent
{

// windows: layer elements of further interface windows, placed above the
// credits window and below the cursor layer.
std::string InterfaceSceneXml(const std::vector<std::string>& windows = {});
std::string InterfaceScript();
std::string CursorsXml();

void WriteInterfaceContent(const std::filesystem::path& folder,
                           const std::vector<std::string>& windows = {});

} // namespace SampleContent
