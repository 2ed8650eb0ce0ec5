#pragma once

// A positioned, scaled, coloured picture of the GUI's virtual screen (a
// model, a shader, a frame of a texture-pack layer, or nothing) shown through
// one GUI control the sprite makes. Pack sprites animate through their layer
// and answer hit tests from the frames' 1-bit masks; a movement file moves
// and sizes a sprite frame by frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "tools/SpriteDescription.h"
#include "tools/TexturePack.h"

namespace ZephraEngine
{
class AnimationControl;
class GUIWindow;
class Model;
class Shader;
class ShaderDescriptor;
} // namespace ZephraEngine

namespace GameTools
{

class DataKeeper;
class VideoPlayer;
template <typename T>
class XMLNode;

class Sprite2D
{
public:
    enum Type : std::int32_t
    {
        SPRITE_WINDOW = 0,
        SPRITE_BUTTON = 1,
        SPRITE_CHECK_BOX = 2,
        SPRITE_SLIDER = 3,
        SPRITE_TEXT_LABEL = 4,
        SPRITE_EDIT_BOX = 5,
    };

    // From the node's attributes; a null node gives a plain window. Bad
    // blend settings end the program (FatalError); a broken movement file
    // throws Error and leaves nothing behind.
    Sprite2D(XMLNode<char>* node, DataKeeper& keeper);
    Sprite2D(const ZephraEngine::Vector2& position, ZephraEngine::Model* model,
             ZephraEngine::Shader* shader);
    Sprite2D(ZephraEngine::Shader* shader, const ZephraEngine::Vector2& position,
             const ZephraEngine::Vector2& size, const ZephraEngine::Vector2& texCoordScale);
    Sprite2D(TexturePack* pack, const std::string& layerName);
    virtual ~Sprite2D();

    Sprite2D(const Sprite2D&) = delete;
    Sprite2D& operator=(const Sprite2D&) = delete;

    static void ReadGUISounds(XMLNode<char>* node, GUISoundNames& names);
    // -1 for an unknown name.
    static std::int32_t ParseBlendFactor(const std::string& text);
    // Writes (u, v) pairs into the four vertices of a GUI quad.
    static void WriteQuadTexCoords(ZephraEngine::Model& model, const float (&uv)[4][2]);

    void SetParent(Sprite2D* parent);
    void SetPosition(const ZephraEngine::Vector2& position);
    ZephraEngine::Vector2 GetPosition() const;
    ZephraEngine::Vector2 GetAbsolutePosition() const;
    void SetScale(const ZephraEngine::Vector2& scale);
    void SetColor(const ZephraEngine::Color& color);
    // Stored unclamped; the control gets it clamped to 0..1.
    void SetAlpha(float alpha);
    // Returns the new, clamped alpha.
    float AddAlpha(float delta);
    void ApplyShaderDescriptor(const ZephraEngine::ShaderDescriptor& description);
    void SetShader(const ZephraEngine::Shader& shader);
    // Whether the point (virtual screen) lies on an opaque pixel of the
    // current pack frame; frames without a mask are hit everywhere.
    bool HitTest(const ZephraEngine::Vector2& point) const;
    void UpdatePackFrame();
    void UpdateMovementFrame();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    std::int32_t GetType() const { return m_type; }
    ZephraEngine::GUIWindow* GetControl() const { return m_control; }
    TexturePack* GetTexturePack() const { return m_pack; }
    const std::string& GetLayerName() const { return m_layerName; }
    std::int32_t GetShownFrame() const { return m_shownFrame; }
    const ZephraEngine::Vector2& GetScale() const { return m_scale; }
    const ZephraEngine::Color& GetColor() const { return m_color; }
    const std::vector<ZephraEngine::Vector2>& GetMovementOffsets() const
    {
        return m_movementOffsets;
    }
    const std::vector<ZephraEngine::Vector2>& GetMovementSizes() const { return m_movementSizes; }
    bool HasMovement() const { return !m_movementOffsets.empty(); }
    bool IsBlendingDisabled() const { return m_blendingDisabled; }
    bool IsFilteringDisabled() const { return m_filteringDisabled; }
    std::int32_t GetBlendSource() const { return m_blendSource; }
    std::int32_t GetBlendDestination() const { return m_blendDestination; }
    ZephraEngine::AnimationControl* GetAnimation() const { return m_animation; }
    ZephraEngine::AnimationControl* GetModelAnimation() const { return m_modelAnimation; }
    // The sprite's own player when it shows a video, else null.
    VideoPlayer* GetVideoPlayer() const { return m_videoPlayer.get(); }

private:
    // Init, then the rest of the construction; on any exception the control
    // and the list entry are undone before it leaves.
    template <typename Rest>
    void Construct(const SpriteDescription& description, Rest rest);
    void Init(const SpriteDescription& description);
    // What the destructor undoes; safe to call twice.
    void Release();
    // Flips and turns of the texture coordinates, as set up.
    void ApplyTextureTransforms();
    ZephraEngine::GUIWindow* CreateGUIControl(ZephraEngine::Model* model,
                                              ZephraEngine::Shader* shader,
                                              const ZephraEngine::Vector2& position,
                                              const ZephraEngine::Vector2& size,
                                              const GUISoundNames& soundNames);
    void ReadMovementFile(const SpriteDescription& description);
    static void ReadDescription(XMLNode<char>& node, DataKeeper& keeper,
                                SpriteDescription& description);
    void ReadAfterInit(XMLNode<char>& node);
    // The factors go into the shader of the control's model, when it has one.
    void WriteBlendFactors();
    // Takes the control out of its GUI pool and deletes it.
    void DestroyControl();
    // The current frame of the pack layer, or null for an empty layer.
    const TexturePack::Frame* CurrentFrame() const;
    std::uint32_t CurrentFrameIndex() const;
    void LayerAnimationFromShader();

    std::string m_name;
    std::int32_t m_type = SPRITE_WINDOW;
    ZephraEngine::GUIWindow* m_control = nullptr;
    TexturePack* m_pack = nullptr;
    std::string m_layerName;
    TexturePack::Layer* m_layer = nullptr;
    std::int32_t m_shownFrame = -1;
    ZephraEngine::Vector2 m_position;
    ZephraEngine::Vector2 m_scale{1.0f, 1.0f};
    // The control's size at scale (1, 1): a zero factor loses nothing.
    ZephraEngine::Vector2 m_baseSize;
    ZephraEngine::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<ZephraEngine::Vector2> m_movementOffsets;
    std::vector<ZephraEngine::Vector2> m_movementSizes;
    ZephraEngine::Vector2 m_basePosition;
    bool m_blendingDisabled = false;
    bool m_filteringDisabled = false;
    std::int32_t m_blendSource = 4;
    std::int32_t m_blendDestination = 5;
    // Owned for a pack sprite (m_ownAnimation), else the shader layer's.
    ZephraEngine::AnimationControl* m_animation = nullptr;
    std::unique_ptr<ZephraEngine::AnimationControl> m_ownAnimation;
    ZephraEngine::AnimationControl* m_modelAnimation = nullptr;
    bool m_listed = false;
    // Owns the control of a video sprite.
    std::unique_ptr<VideoPlayer> m_videoPlayer;
    bool m_flipLeftRight = false;
    bool m_flipTopBottom = false;
    std::int32_t m_textureRotation = 0;
};

} // namespace GameTools
