#pragma once

// The sample game's interface scene "data\ui\gui_loaded.xml", loaded all
// game: the container layers, the credits window, the menu screen's
// Credits, the menu button of play with its maps; plus the game's cursors with their
// pictures and system-cursor images.

#include <filesystem>
#include <string>
#include <vector>

namespace SampleContent
{

// windows: layer elements of further interface windows, placed above the
// credits window and below the cursor layer; menuButtons: buttons the menu
// screen shows beside Credits.
std::string InterfaceSceneXml(const std::vector<std::string>& windows = {},
                              const std::string& menuButtons = {});
std::string InterfaceScript();
std::string CursorsXml();

void WriteInterfaceContent(const std::filesystem::path& folder,
                           const std::vector<std::string>& windows = {},
                           const std::string& menuButtons = {});

} // namespace SampleContent
