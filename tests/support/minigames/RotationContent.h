#pragma once

// The rotation puzzle's content made in code: a texture pack whose pieces'
// pictures sit at chosen right places, and the configuration as XML text.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"

namespace TestSupport::RotationContent
{

inline constexpr const char* kPackName = "rotation/pieces";
inline constexpr const char* kActivationVariable = "rotation_state";
inline constexpr const char* kRotateSound = "sounds/rotation/rotate";
inline constexpr const char* kRightPlaceSound = "sounds/rotation/right_place";
inline constexpr int kPieces = 4;
// Every image is a 60 x 20 bar, so a quarter turn shows.
inline constexpr float kImageWidth = 60.0f;
inline constexpr float kImageHeight = 20.0f;
inline constexpr std::uint32_t kImageColour = 0xC04040;
inline constexpr std::uint32_t kGlowColour = 0x4040C0;
inline constexpr std::uint32_t kLightColour = 0xC0C040;
inline constexpr std::uint32_t kOnPlaceColour = 0x40C040;

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

// Piece i's right place: (100 + 150 i, 400); its start 250 below.
Point RightPlace(int piece);
Point StartPosition(int piece);

// "p<i>" (the image), "p<i>_glow" and "p<i>_light" 5 units out on every
// side, "p<i>_on" at the right place, each flat-coloured from the atlas.
std::vector<PackLayerSpec> PackLayers();
Picture PackAtlas();

struct PieceSpec
{
    bool shown = true;
    // Left out when empty.
    std::string startRotation;
};

struct Spec
{
    bool needRotation = true;
    float dragRadius = 5.0f;
    float placeRadius = 10.0f;
    std::string battleField = "0 0 800 600";
    std::vector<PieceSpec> pieces = std::vector<PieceSpec>(kPieces);
    // An element ("sounds", "right_place", ...) or piece attribute (of the
    // first piece) to leave out.
    std::string omit;
};

// Pieces start at StartPosition with the layers above; text runs and a
// comment between the elements.
std::string Config(const Spec& spec);

} // namespace TestSupport::RotationContent
