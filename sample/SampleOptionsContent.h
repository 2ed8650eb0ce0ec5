#pragma once

// The sample game's options windows (one in the main menu, one in the
// interface scene, the same layer names in both), their scripts and the
// maker's page for "More games".

#include <cstdint>
#include <filesystem>
#include <string>

#include "sample/SampleCanvas.h"

namespace SampleContent
{

// The "window_options" layer for a scene whose shaders are in group (the
// group must hold "panel", "button" and "check_box"; backdrop, the shader in
// the group that lies over the whole screen under the window and takes the
// clicks beside it). With mainMenuButton, a fourth button "button_3" leads
// back to the main menu.
std::string OptionsWindowLayers(const std::string& group, const std::string& backdrop,
                                bool mainMenuButton = false);
// The entries for the "scripts" elements of the menu and interface scenes.
std::string MenuOptionsScriptEntry();
std::string GameOptionsScriptEntry();
// The menu's window opens from its "button_options"; the interface's when
// Escape was pressed during play.
std::string MenuOptionsScript();
std::string GameOptionsScript();
// The shortcut "moregames.url" the menu's "More games" names.
std::string MoreGamesShortcut();

// A button of the menu's face with a box at its left (18 pixels, 7 in from
// the cell's edges), ticked when checked: the eight looks of a check box in
// a 4 x 2 net of cells.
TestSupport::Picture CheckBoxNet(std::uint32_t cellWidth, std::uint32_t cellHeight);

// The check boxes' shader for either group's resource list: a 4 x 2 net of
// the eight looks a check box numbers (unchecked normal, hover, pressed;
// the same checked; disabled unchecked and checked).
std::string CheckBoxShaderXml();

// The scripts, the check boxes' picture and the shortcut.
void WriteOptionsContent(const std::filesystem::path& folder);

} // namespace SampleContent
