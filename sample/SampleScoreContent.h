#pragma once

// The sample's score catalogue (the bonuses and plates, and where score
// pop-ups appear beside the cursor), a story video, and the extras-puzzle
// pieces in the harbour and the shop that fly to the corner when clicked and
// earn the piece bonus.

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
// The Lua appended to the shop's script that collects its piece.
std::string ShopPieceScript();
// With testWorld the harbour's plate and the stone's bonus and video too.
void WriteScoreContent(const std::filesystem::path& folder, bool testWorld);

} // namespace SampleContent
