#pragma once

// The sample's in-game interface panel: the interface scene with both parts,
// the diary, map, hint and skip buttons, the score pop-ups and the dialog
// area; its script; the pictures of the arrows, runes, comment strip and
// minigame banner; fonts; and a short rapid-click penalty clip.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace SampleContent
{

// The panel's texts, for the "gameplay" element of the texts file.
std::string HudTexts();
// The harbour's welcome dialog and crate comment, for the same element.
std::string HarbourHudTexts();
// Lua of the interface scene.
std::string HudScript();
std::string HudSceneXml();
// The columns [first, last) of a picture that many pixels wide, stretched
// over the bottom strip the items list and the minigame banner share, that
// lie between the panel's two parts. Only those are painted, so neither
// covers a panel's button.
std::pair<std::uint32_t, std::uint32_t> BottomStripColumns(std::uint32_t width);
void WriteHudContent(const std::filesystem::path& folder, const std::string& fontFace);

} // namespace SampleContent
