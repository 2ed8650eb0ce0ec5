#pragma once

// The sample's score catalogue (a bonus and a plate, and where score pop-ups
// appear beside the cursor), a story video, and an extras-puzzle piece in
// the harbour that flies to the corner when clicked and earns the bonus.

#include <filesystem>
#include <string>

namespace SampleContent
{

// The piece's layer and a stone that starts the story video, for the
// harbour scene's layer list.
std::string PuzzlePieceLayers();
// Lua appended to the harbour's script: its update wrapped so the piece is
// collected and the stone starts the video.
std::string PuzzlePieceScript();
void WriteScoreContent(const std::filesystem::path& folder);

} // namespace SampleContent
