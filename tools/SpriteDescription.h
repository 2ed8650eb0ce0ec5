#pragma once

// What every sprite constructor fills in before the common set-up: the
// picture (model, shader, video or pack layer), placement and look.

#include <cstdint>
#include <string>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class Model;
class Shader;
} // namespace ZephraEngine

namespace GameTools
{

class TexturePack;

// Sound groups the GUI controls of a sprite play.
struct GUISoundNames
{
    std::string buttonClick = "gui_default_button_click";
    std::string buttonSelect = "gui_default_button_select";
    std::string editBoxPrint = "gui_default_edit_box_print";
};

struct SpriteDescription
{
    // Sprite2D::Type.
    std::int32_t type = 0;
    ZephraEngine::Model* model = nullptr;
    ZephraEngine::Shader* shader = nullptr;
    TexturePack* texturePack = nullptr;
    // The layer name when a pack is used.
    std::string textureName;
    std::string videoFile;
    std::string alphaVideoFile;
    std::string alphaMaskFile;
    std::string soundName;
    std::string movementFile;
    bool positionGiven = false;
    ZephraEngine::Vector2 position;
    ZephraEngine::Vector2 scale{1.0f, 1.0f};
    // (-1, -1) with a shader: the size of the shader's first texture.
    ZephraEngine::Vector2 size;
    ZephraEngine::Vector2 texCoordScale{1.0f, 1.0f};
    bool flipLeftRight = false;
    bool flipTopBottom = false;
    bool blendingDisabled = false;
    bool filteringDisabled = false;
    // Render-system blend factor codes: source alpha, one minus source alpha.
    std::int32_t blendSource = 4;
    std::int32_t blendDestination = 5;
    GUISoundNames soundNames;
    // Quarter turns; the sign gives the direction.
    std::int32_t textureRotation = 0;
    std::string name;
};

} // namespace GameTools
