#pragma once

// The card-pairs game's content, made in code: its scene (two card layers
// at one cell, a panel of four places, the two buttons and "vorlenik"), the
// pack of flat-coloured frames (backs, faces, glows, one picture per pair and
// the scene's own pictures), layouts, and the game's sounds. Every file is
// given as bytes, so the suites and the demo's content maker write the same.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

// Where things lie on the 800 x 600 GUI screen (y up).
inline constexpr float kCardWidth = 64.0f;
inline constexpr float kCardHeight = 80.0f;
inline constexpr float kCardsX = 40.0f;
inline constexpr float kCardsY = 100.0f;
inline constexpr float kPanelX = 500.0f;
inline constexpr float kPanelY = 100.0f;
// Panel place i lies at (kPanelX + i * kPlaceStep, kPanelY).
inline constexpr float kPlaceStep = 40.0f;
inline constexpr float kPlaceWidth = 32.0f;
inline constexpr float kPlaceHeight = 40.0f;
// Centres of the close button and of "vorlenik" (a strip along the top).
inline constexpr float kCloseX = 720.0f;
inline constexpr float kCloseY = 520.0f;
inline constexpr float kVorlenikX = 400.0f;
inline constexpr float kVorlenikY = 580.0f;
// The pictures' frames lie this far inside the face (before the game's
// (0, -5) nudge).
inline constexpr float kPictureX = 16.0f;
inline constexpr float kPictureY = 29.0f;
inline constexpr std::uint32_t kMaxPictures = 24;

inline constexpr std::uint32_t kCardBackColour = 0xC02020;
inline constexpr std::uint32_t kCardFaceColour = 0x20C020;
inline constexpr std::uint32_t kCardGlowColour = 0xE0E000;
inline constexpr std::uint32_t kTutorGlowColour = 0x2020E0;
inline constexpr std::uint32_t kPlaceColour = 0x303060;
inline constexpr std::uint32_t kButtonColour = 0x808080;

// The pack's name in the data keeper, and its file.
inline constexpr const char* kCardPairsPack = "ho_card_pairs/items";
inline constexpr const char* kCardPairsPackFile = "packs\\card_pairs_items.gtp";

inline constexpr const char* kCardPairsSounds[] = {
    "sounds/ho_alternative/card_select",          "sounds/ho_alternative/selected_cards_failed",
    "sounds/ho_alternative/selected_cards_agree", "sounds/ho_alternative/cards_panel_is_full",
    "sounds/ho_alternative/all_pairs_collected",
};

// The screen centre of cell (column, row).
inline float CellCentreX(std::uint32_t column)
{
    return kCardsX + (static_cast<float>(column) + 0.5f) * kCardWidth;
}
inline float CellCentreY(std::uint32_t row)
{
    return kCardsY + (static_cast<float>(row) + 0.5f) * kCardHeight;
}

// Each pair index twice, neighbours in the same layer: 2 x cells entries.
std::vector<std::uint32_t> AdjacentPairIndices(std::uint32_t cells);

// The layout file's text; an empty field leaves the attribute out. Extra
// attributes of the root go in as written.
std::string CardPairsLayoutXml(const std::string& field, const std::vector<std::uint32_t>& indices,
                               bool tutor, const std::string& extraAttributes = "");
// "data/ho_card_pairs/layouts/<name>.xml" ("/" separated, from the base).
std::string CardPairsLayoutPath(const std::string& name);
// The scene's text; withoutLayer leaves that layer out.
std::string CardPairsSceneXml(const std::string& withoutLayer = "");

using ContentFiles = std::vector<std::pair<std::string, std::string>>;
// Paths ("/" separated, from the base folder) and bytes: the scene, the
// pack with its description and atlas, and the layout "test_24" (a 6 x 4
// field, 24 pairs).
ContentFiles CardPairsFiles(const std::string& withoutLayer = "");

} // namespace TestSupport
