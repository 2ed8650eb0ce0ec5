#pragma once

// The rotation puzzle's configuration file read into a checked record,
// without the GUI: the activation variable, the radii, whether pieces turn,
// the battle field, the texture pack, the pieces and the two sounds.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace GameTools
{
template <typename T>
class XMLNode;
}

namespace TheGame::RotationPuzzle
{

struct PieceEntry
{
    // Texture-pack layer names.
    std::string image;
    std::string glow;
    std::string light;
    std::string onPlace;
    bool shown = false;
    // 0 to 3; 0 unless pieces turn.
    std::int32_t startRotation = 0;
    ZephraEngine::Vector2 startPosition;
};

struct Configuration
{
    std::string activationVariable;
    float dragRadius = 0.0f;
    float placeRadius = 0.0f;
    bool needRotation = false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    std::string packName;
    std::vector<PieceEntry> pieces;
    std::string rotateSound;
    std::string rightPlaceSound;

    // Values are the texts of the root's child elements. A missing element
    // or piece attribute, or a start rotation outside 0 to 3, sets fault
    // (empty on success) and answers what was read so far.
    static Configuration Read(GameTools::XMLNode<char>& root, std::wstring& fault);
};

} // namespace TheGame::RotationPuzzle
