#pragma once

// The sample game's strategy guide: its window in the interface scene (the
// chapter menu and the page view), the menu screen's "Guide" button, the
// window's script, and a guide of two chapters of two pages with generated
// screenshots.

#include <filesystem>
#include <string>

namespace SampleContent
{

// Shaders of the "guide" group, for the interface scene's resource list.
std::string GuideResourceGroup();
// The layer "window_strategy" for the interface scene's "layers" element,
// moved by the scene's "show" and "hide" animations.
std::string GuideLayers();
// The "button_guide" layer the interface scene shows with the main menu.
std::string GuideButtonLayer();
// The entry for its "scripts" element.
std::string GuideScriptEntry();
std::string GuideScript();
// The guide file as written.
std::string GuideXml();

// The script beside the interface scene in data\ui, the guide's arrows in
// data\ui\pictures, and the guide with its screenshots under extras.
void WriteGuideContent(const std::filesystem::path& folder);

} // namespace SampleContent
