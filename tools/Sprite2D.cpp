/*
 * Wraps one GUI control as a sprite whose look comes from a model, a shader, a video, a
 * texture-pack layer or nothing, in that order of precedence. Each constructor fills a
 * SpriteDescription from XML attributes or from its arguments and hands it to Construct. Construct
 * runs Init and an after-step, and undoes both with Release if either throws. Init creates the
 * control, picks the animation that drives frames (an owned one for packs, otherwise the shader's
 * first layer) and lists the sprite with SpriteManager; Release reverses this. The frame updates
 * then move and resize the control and rewrite its quad's texture coordinates from the pack frame
 * or from the movement-file tables.
 */
#include "tools/Sprite2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Matrix4.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureImage.h"
#include "engine/resources/VertexBuffer.h"
#include "tools/DataKeeper.h"
#include "tools/MovementFile.h"
#include "tools/SpriteManager.h"
#include "tools/VideoPlayer.h"
#include "tools/XMLNode.h"

namespace GameTools
{

using namespace ZephraEngine;

namespace
{

constexpr float kTolerance = 0.0001f;
// A frame with this texture index has no texture, and Init then creates its control without a
// shader.
constexpr std::uint32_t kNoTexture = 0xFFFFFFFF;
constexpr std::uint32_t kQuadVertices = 4;
// Byte offset of the texture coordinates inside one vertex; colored vertices carry them four bytes
// later.
constexpr std::size_t kPlainUvOffset = 24;
constexpr std::size_t kColoredUvOffset = 28;

void LogError(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(text);
}

// Throws FatalError even when the message manager's Abort returns, so callers never continue past
// it.
[[noreturn]] void Abort(const std::wstring& text)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Abort(text);
    throw FatalError(text);
}

Vector2 ReadPair(XMLNode<char>& node, const char* name)
{
    Vector2 pair;
    node.ReadVector2Attribute(name, pair);
    return pair;
}

// Reads numbers only: "1" or "2" give true, while "0" and words such as "true" give false because
// atoi reads no digits.
bool ReadBool(const char* value)
{
    return std::atoi(value) != 0;
}

// Returns the 1-based position in the list, so "slider" gives 3; any other text gives
// SPRITE_WINDOW.
std::int32_t TypeCode(const std::string& text)
{
    static const char* const kNames[] = {"button", "check_box", "slider", "text_label", "edit_box"};
    for (std::int32_t i = 0; i < 5; ++i)
        if (text == kNames[i])
            return i + 1;
    return Sprite2D::SPRITE_WINDOW;
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

ShaderLayer* FirstLayer(Shader* shader)
{
    if (shader == nullptr || shader->GetShaderLayers().empty())
        return nullptr;
    return &shader->GetShaderLayers()[0];
}

Shader* ControlShader(const GUIWindow* control)
{
    if (control == nullptr || control->GetModel() == nullptr)
        return nullptr;
    return control->GetModel()->GetShader();
}

// Truncates toward zero; false for NaN. Values beyond the int32 range are
// pinned just outside it, so range checks still refuse them.
bool ToPixel(float value, std::int64_t& pixel)
{
    if (std::isnan(value))
        return false;
    // Clamping in double before the cast keeps the int64 conversion defined for infinities and
    // huge values.
    const double pinned = std::clamp(static_cast<double>(value), -4294967296.0, 4294967296.0);
    pixel = static_cast<std::int64_t>(pinned);
    return true;
}

} // namespace

// Overwrites the UV pair of the first four vertices, in the order of uv, and leaves the rest of
// each vertex untouched. A buffer with fewer than four vertices is not changed at all.
void Sprite2D::WriteQuadTexCoords(Model& model, const float (&uv)[4][2])
{
    VertexBuffer& vertices = model.GetVertexBuffer();
    if (vertices.GetCount() < kQuadVertices)
        return;
    const std::size_t stride = vertices.GetStride();
    const std::size_t offset = vertices.IsColored() ? kColoredUvOffset : kPlainUvOffset;
    // The lock covers exactly the four vertices written, and Unlock below releases it.
    auto* data = static_cast<std::uint8_t*>(vertices.Lock(0, kQuadVertices));
    for (std::uint32_t i = 0; i < kQuadVertices; ++i)
        std::memcpy(data + i * stride + offset, uv[i], sizeof uv[i]);
    vertices.Unlock();
}

// ReadAfterInit runs as Construct's after-step because colour, alpha, enabled state and blend
// factors act on the control that Init creates. A null node builds a default plain sprite.
Sprite2D::Sprite2D(XMLNode<char>* node, DataKeeper& keeper)
{
    SpriteDescription description;
    if (node != nullptr)
        ReadDescription(*node, keeper, description);
    Construct(description,
              [&]
              {
                  if (node != nullptr)
                      ReadAfterInit(*node);
              });
}

Sprite2D::Sprite2D(const Vector2& position, Model* model, Shader* shader)
{
    SpriteDescription description;
    description.model = model;
    description.shader = shader;
    description.position = position;
    description.positionGiven = true;
    description.size = {1.0f, 1.0f};
    Construct(description, [] {});
}

Sprite2D::Sprite2D(Shader* shader, const Vector2& position, const Vector2& size,
                   const Vector2& texCoordScale)
{
    SpriteDescription description;
    description.shader = shader;
    description.position = position;
    description.positionGiven = true;
    description.size = size;
    description.texCoordScale = texCoordScale;
    Construct(description, [] {});
}

// No position is given, so Init places the sprite at the first frame's offset.
Sprite2D::Sprite2D(TexturePack* pack, const std::string& layerName)
{
    SpriteDescription description;
    description.texturePack = pack;
    description.textureName = layerName;
    Construct(description, [] {});
}

Sprite2D::~Sprite2D()
{
    Release();
}

template <typename Rest>
void Sprite2D::Construct(const SpriteDescription& description, Rest rest)
{
    // A constructor that throws runs no destructor: undo by hand, so a
    // refused sprite leaves no control and no list entry behind.
    try
    {
        Init(description);
        rest();
    }
    catch (...)
    {
        Release();
        throw;
    }
}

// m_animation may point into the control's shader layer, so it is dropped along with the owned
// animation before the control goes. Afterwards m_control is null and m_listed is false, so a
// second call removes nothing more.
void Sprite2D::Release()
{
    m_ownAnimation.reset();
    m_animation = nullptr;
    DestroyControl();
    if (m_listed && SpriteManager::instance != nullptr)
        SpriteManager::instance->GetSprites().Remove(this);
    m_listed = false;
}

void Sprite2D::DestroyControl()
{
    // m_control is cleared first so that nothing reads a control while it is being deleted.
    GUIWindow* control = m_control;
    m_control = nullptr;
    if (m_videoPlayer)
    {
        // The control is the player's window; the player deletes it.
        m_videoPlayer.reset();
        return;
    }
    GUIManager* gui = GUIManager::instance;
    if (control == nullptr || gui == nullptr)
        return;
    // Deletes only what the pool actually held, so a control missing from its pool is neither
    // removed from the modal list nor deleted.
    auto removeAndDelete = [&](auto& pool, auto* typed)
    {
        if (pool.Remove(typed))
        {
            gui->RemoveModal(control);
            delete typed;
        }
    };
    // The pool is chosen by m_type, so m_type must name the control's real class; CreateGUIControl
    // resets it for fallback windows.
    switch (m_type)
    {
    case SPRITE_BUTTON:
        removeAndDelete(gui->GetButtons(), static_cast<GUIButton*>(control));
        break;
    case SPRITE_CHECK_BOX:
        removeAndDelete(gui->GetCheckBoxes(), static_cast<GUICheckBox*>(control));
        break;
    case SPRITE_SLIDER:
        removeAndDelete(gui->GetSliders(), static_cast<GUISlider*>(control));
        break;
    case SPRITE_TEXT_LABEL:
        gui->DestroyGUITextLabel(static_cast<GUITextLabel*>(control));
        break;
    case SPRITE_EDIT_BOX:
        gui->DestroyGUIEditBox(static_cast<GUIEditBox*>(control));
        break;
    default:
        // Unknown types got a plain window.
        removeAndDelete(gui->GetWindows(), control);
        break;
    }
}

void Sprite2D::ReadGUISounds(XMLNode<char>* node, GUISoundNames& names)
{
    if (node == nullptr)
        return;
    node->ReadStringAttribute("button_click_sound", names.buttonClick);
    node->ReadStringAttribute("button_select_sound", names.buttonSelect);
    node->ReadStringAttribute("editbox_print_sound", names.editBoxPrint);
}

// "zero" maps to 0, and the listed names map to 1–10 by position, so "src_alpha" gives 4 and
// "one_minus_src_alpha" gives 5. Anything else returns -1, which ReadAfterInit treats as fatal.
std::int32_t Sprite2D::ParseBlendFactor(const std::string& text)
{
    static const char* const kFactors[] = {"one",
                                           "dst_color",
                                           "one_minus_dst_color",
                                           "src_alpha",
                                           "one_minus_src_alpha",
                                           "dst_alpha",
                                           "one_minus_dst_alpha",
                                           "src_alpha_saturate",
                                           "src_color",
                                           "one_minus_src_color"};
    if (text == "zero")
        return 0;
    for (std::int32_t i = 0; i < 10; ++i)
        if (text == kFactors[i])
            return i + 1;
    return -1;
}

void Sprite2D::ReadDescription(XMLNode<char>& node, DataKeeper& keeper,
                               SpriteDescription& description)
{
    // Sound names are read only when a type is given.
    if (const char* type = node.GetAttribute("type"))
    {
        description.type = TypeCode(type);
        ReadGUISounds(&node, description.soundNames);
    }
    node.ReadStringAttribute("name", description.name);
    node.ReadStringAttribute("texture_name", description.textureName);
    if (node.HasAttribute("scale"))
        description.scale = ReadPair(node, "scale");
    if (const char* flip = node.GetAttribute("flip_uv"))
    {
        // 'v' sets the left-right flip and 'h' the top-bottom one, so "hv" sets both; other
        // characters are ignored.
        description.flipLeftRight = std::strchr(flip, 'v') != nullptr;
        description.flipTopBottom = std::strchr(flip, 'h') != nullptr;
    }
    if (const char* value = node.GetAttribute("disable_blend"))
        description.blendingDisabled = ReadBool(value);
    if (const char* value = node.GetAttribute("disable_filter"))
        description.filteringDisabled = ReadBool(value);
    if (const char* value = node.GetAttribute("rotate_uv"))
    {
        const int turns = std::atoi(value);
        // Values outside -4..4 count as no rotation; the sign picks the turn direction in
        // ApplyTextureTransforms.
        description.textureRotation = turns >= -4 && turns <= 4 ? turns : 0;
    }
    if (const char* value = node.GetAttribute("model"))
        description.model = keeper.GetModel(value);
    // A shader rules out video: the video and mask attributes are read only without one, and a
    // movement file only with one.
    if (const char* value = node.GetAttribute("shader"))
    {
        description.shader = keeper.GetShader(value);
        node.ReadStringAttribute("movement_file", description.movementFile);
    }
    else
    {
        // video_file wins over diffuse_file when both are present.
        const char* video = node.GetAttribute("video_file");
        if (video == nullptr)
            video = node.GetAttribute("diffuse_file");
        if (video != nullptr)
        {
            description.videoFile = video;
            node.ReadStringAttribute("video_alpha_file", description.alphaVideoFile);
            node.ReadStringAttribute("alpha_mask_file", description.alphaMaskFile);
            node.ReadStringAttribute("sound_name", description.soundName);
        }
    }
    if (const char* value = node.GetAttribute("texture_pack"))
        description.texturePack = keeper.GetTexturePack(value);
    if (const char* value = node.GetAttribute("position"))
    {
        description.positionGiven = true;
        // A value that names a known model places the sprite at that model's world bounding-box
        // minimum; otherwise the value is parsed as a pair.
        if (keeper.HasModel(value))
        {
            const BoundingBox& box = keeper.GetModel(value)->GetBox();
            description.position = {box.worldMin.x, box.worldMin.y};
        }
        else
        {
            description.position = ReadPair(node, "position");
        }
    }
    // For a shader-only sprite with no size attribute, (-1, -1) asks Init to use the pixel size of
    // the shader's first texture.
    const bool shaderSized = description.shader != nullptr && description.model == nullptr &&
                             description.texturePack == nullptr;
    if (node.HasAttribute("size"))
        description.size = ReadPair(node, "size");
    else
        description.size = shaderSized ? Vector2{-1.0f, -1.0f} : Vector2{};
}

void Sprite2D::ReadAfterInit(XMLNode<char>& node)
{
    if (const char* value = node.GetAttribute("color"))
    {
        // Channels start at 0, so any that ParseFloats leaves unset read as 0.
        float channels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        ParseFloats(value, channels, 4);
        SetColor({channels[0], channels[1], channels[2], channels[3]});
    }
    if (const char* value = node.GetAttribute("alpha"))
        SetAlpha(static_cast<float>(std::atof(value)));
    if (const char* value = node.GetAttribute("enabled"))
        m_control->SetEnabled(ReadBool(value));
    if (const char* value = node.GetAttribute("click_priority"))
        m_control->SetClickPriority(std::atoi(value));

    const std::wstring nodeName = CStrToWide(node.GetName());
    // blend_mode sets both factors. blend_factor_src and blend_factor_dst are read afterwards, so
    // either one overrides its side of the mode. "none" sets the disabled flag and still writes
    // the current factors.
    if (const char* value = node.GetAttribute("blend_mode"))
    {
        const std::string mode = value;
        if (mode == "normal")
        {
            m_blendSource = 4;
            m_blendDestination = 5;
        }
        else if (mode == "add")
        {
            m_blendSource = 4;
            m_blendDestination = 1;
        }
        else if (mode == "multiply")
        {
            m_blendSource = 2;
            m_blendDestination = 0;
        }
        else if (mode == "none")
        {
            m_blendingDisabled = true;
        }
        else
        {
            // Abort throws, and Construct then releases the half-built sprite.
            Abort(L"wrong blend_mode: " + CStrToWide(value) + L" node: " + nodeName);
        }
        WriteBlendFactors();
    }
    if (const char* value = node.GetAttribute("blend_factor_src"))
    {
        m_blendSource = ParseBlendFactor(value);
        if (m_blendSource == -1)
            Abort(L"wrong blend_factor_src: " + CStrToWide(value) + L" node: " + nodeName);
        WriteBlendFactors();
    }
    if (const char* value = node.GetAttribute("blend_factor_dst"))
    {
        m_blendDestination = ParseBlendFactor(value);
        if (m_blendDestination == -1)
            Abort(L"wrong blend_factor_dst: " + CStrToWide(value) + L" node: " + nodeName);
        WriteBlendFactors();
    }
}

void Sprite2D::WriteBlendFactors()
{
    // Keeps the shader's current alpha-blend switch and changes only the two factors; a control
    // without a model shader is left alone.
    if (Shader* shader = ControlShader(m_control))
        shader->SetBlending(shader->IsAlphaBlended(), static_cast<std::uint32_t>(m_blendSource),
                            static_cast<std::uint32_t>(m_blendDestination));
}

void Sprite2D::Init(const SpriteDescription& description)
{
    m_scale = {1.0f, 1.0f};
    m_color = {1.0f, 1.0f, 1.0f, 1.0f};
    m_position = {};
    m_basePosition = {};
    m_name = description.name;
    m_type = description.type;
    m_blendingDisabled = description.blendingDisabled;
    m_filteringDisabled = description.filteringDisabled;
    m_blendSource = description.blendSource;
    m_blendDestination = description.blendDestination;
    m_pack = nullptr;
    m_videoPlayer.reset();

    if (description.model != nullptr)
    {
        // With a model, the description's scale, not its size, is passed as the control size.
        m_control = CreateGUIControl(description.model, description.shader, description.position,
                                     description.scale, description.soundNames);
    }
    else if (description.shader != nullptr)
    {
        m_control = CreateGUIControl(nullptr, description.shader, description.position,
                                     description.size, description.soundNames);
        // Both components below -tolerance is the (-1, -1) marker from ReadDescription. The
        // control then takes the first texture's pixel size, or a default Vector2 when there is no
        // texture.
        if (description.size.x < -kTolerance && description.size.y < -kTolerance)
        {
            Vector2 size;
            if (!description.shader->GetShaderLayers().empty())
                if (const Texture2D* texture = description.shader->GetTexture(0))
                    size = {static_cast<float>(texture->GetWidth()),
                            static_cast<float>(texture->GetHeight())};
            m_control->SetSize(size);
        }
        // A movement file that fails to load throws out of Init, so the sprite is released.
        if (!description.movementFile.empty())
            ReadMovementFile(description);
    }
    else if (!description.videoFile.empty())
    {
        // No sound catalogue: a sprite's video plays without its sound track.
        const VideoPlayerFiles files{description.videoFile, description.alphaVideoFile,
                                     description.alphaMaskFile, description.soundName};
        m_videoPlayer = std::make_unique<VideoPlayer>(files, nullptr, description.position,
                                                      description.size, nullptr);
        m_control = m_videoPlayer->GetWindow();
        m_videoPlayer->SetShown(true);
        m_control->UpdateVisibility();
    }
    else if (description.texturePack != nullptr)
    {
        TexturePack::Layer& layer = description.texturePack->GetLayer(description.textureName);
        // m_pack stays null here, so the sprite afterwards behaves as a plain, non-pack sprite.
        if (layer.frames.empty())
        {
            // Nothing to show or animate: a plain, empty window.
            LogError(L"(Sprite2D::Init): Texture pack '" +
                     NarrowToWide(description.texturePack->GetFileName()) + L"' layer '" +
                     NarrowToWide(description.textureName) + L"' has no frames");
            m_control = CreateGUIControl(nullptr, nullptr, description.position, Vector2{},
                                         description.soundNames);
        }
        else
        {
            m_pack = description.texturePack;
            m_layerName = description.textureName;
            m_layer = &layer;
            // -1 matches no frame index, so the first UpdatePackFrame always writes size and
            // texture coordinates.
            m_shownFrame = -1;
            const TexturePack::Frame& first = *layer.frames.front();
            // A first frame without a texture gets no shader, and so no texture layer to bind.
            Shader* shader = first.textureIndex == kNoTexture ? nullptr : m_pack->GetShader();
            m_control = CreateGUIControl(nullptr, shader, description.position, description.size,
                                         description.soundNames);
            // Without an explicit position the first frame's offset is used: offset (12, 30)
            // places the sprite at (12, 30).
            m_position = description.positionGiven ? description.position
                                                   : Vector2{first.offsetX, first.offsetY};
            m_control->SetHoverLatch(true);
        }
    }
    else
    {
        m_control = CreateGUIControl(nullptr, nullptr, description.position, description.size,
                                     description.soundNames);
    }

    Model* model = m_control->GetModel();
    if ((description.texCoordScale.x != 1.0f || description.texCoordScale.y != 1.0f) &&
        model != nullptr)
        model->ScaleTexCoords(description.texCoordScale.x, description.texCoordScale.y);
    // Taken before SetScale so that scaling is computed from the unscaled size; UpdatePackFrame
    // later replaces it with each frame's size.
    m_baseSize = m_control->GetSize();
    if (description.scale.x != 1.0f || description.scale.y != 1.0f)
        SetScale(description.scale);
    m_modelAnimation = model != nullptr ? &model->GetAnimation() : nullptr;

    m_flipLeftRight = description.flipLeftRight;
    m_flipTopBottom = description.flipTopBottom;
    m_textureRotation = description.textureRotation;
    if (m_pack != nullptr)
    {
        const std::uint32_t frames = m_pack->GetFrameCount(m_layerName);
        // The frame count comes from the pack, not from layer.frames; CurrentFrame clamps any
        // index past the layer's frames to its last one.
        m_ownAnimation = std::make_unique<AnimationControl>(frames, AnimationControl::kClosed);
        m_ownAnimation->loop = true;
        m_ownAnimation->speed = m_layer->speed;
        m_ownAnimation->time = 0.0f;
        // A single-frame animation never plays, so it stays on frame 0.
        if (frames >= 2)
        {
            m_ownAnimation->playing = true;
            m_ownAnimation->finished = false;
        }
        m_animation = m_ownAnimation.get();
        // Shows the first frame flipped and turned.
        UpdatePackFrame();
    }
    else
    {
        // Non-pack sprites are driven by the shader's first-layer animation, and their flips and
        // turns are applied once to the control. Pack sprites instead rewrite them with every new
        // frame.
        LayerAnimationFromShader();
        ApplyTextureTransforms();
    }

    // Listing comes last, so a throw before it leaves m_listed false and Release skips the
    // removal.
    if (SpriteManager::instance != nullptr)
    {
        SpriteManager::instance->GetSprites().Add(this);
        m_listed = true;
    }
}

void Sprite2D::ApplyTextureTransforms()
{
    if (m_flipLeftRight)
        m_control->FlipHorizontally();
    if (m_flipTopBottom)
        m_control->FlipVertically();
    // Applies |rotation| turns in the direction of its sign, so -2 gives two turns with false.
    for (std::int32_t i = 0; i < std::abs(m_textureRotation); ++i)
        m_control->RotateTexture(m_textureRotation > 0);
}

void Sprite2D::LayerAnimationFromShader()
{
    ShaderLayer* layer = FirstLayer(ControlShader(m_control));
    m_animation = layer != nullptr ? layer->animation.get() : nullptr;
}

GUIWindow* Sprite2D::CreateGUIControl(Model* model, Shader* shader, const Vector2& position,
                                      const Vector2& size, const GUISoundNames& soundNames)
{
    // Requires GUIManager::instance to be set; it is dereferenced without a check.
    GUIManager& gui = *GUIManager::instance;
    GUIWindow* control = nullptr;
    switch (m_type)
    {
    case SPRITE_WINDOW:
        control = gui.CreateGUIWindow(position, size, model, shader, nullptr);
        break;
    case SPRITE_BUTTON:
        if (GUIButton* button = gui.CreateGUIButton(position, size, model, shader, nullptr))
        {
            button->SetClickSound(soundNames.buttonClick);
            button->SetSelectSound(soundNames.buttonSelect);
            control = button;
        }
        break;
    case SPRITE_CHECK_BOX:
        if (GUICheckBox* box = gui.CreateGUICheckBox(position, size, model, shader))
        {
            box->SetClickSound(soundNames.buttonClick);
            box->SetSelectSound(soundNames.buttonSelect);
            control = box;
        }
        break;
    case SPRITE_SLIDER:
        control = gui.CreateGUISlider(position, size, model, shader);
        break;
    case SPRITE_TEXT_LABEL:
        control = gui.CreateGUITextLabel(position, size, model, shader, nullptr);
        break;
    case SPRITE_EDIT_BOX:
        if (GUIEditBox* box = gui.CreateGUIEditBox(position, size, model, shader, nullptr))
        {
            box->SetPrintSound(soundNames.editBoxPrint);
            control = box;
        }
        break;
    default:
        break;
    }
    // Reached both for type codes outside the switch and when a create call returns null.
    if (control == nullptr)
    {
        LogError(L"(Sprite2D::CreateGUIControl): Unknown '" + IntToWString(m_type) +
                 L"' sprite type");
        // The destructor finds it in the window pool.
        m_type = m_type >= SPRITE_WINDOW && m_type <= SPRITE_EDIT_BOX ? SPRITE_WINDOW : m_type;
        control = gui.CreateGUIWindow(position, size, model, shader, nullptr);
    }
    return control;
}

void Sprite2D::ReadMovementFile(const SpriteDescription& description)
{
    const std::wstring wideName = NarrowToWide(description.movementFile);
    try
    {
        Shader& shader = *description.shader;
        const Texture2D* texture =
            shader.GetShaderLayers().empty() ? nullptr : shader.GetTexture(0);
        if (texture == nullptr)
            // A shader without a texture layer has no frames to move through.
            throw FileError(L"Incorrect '" + wideName + L"' file. (incorrect frames count)");
        std::string path;
        // The movement file's path is taken relative to the first texture's image file.
        ResolveRelativePath(texture->GetImage().GetFile(), description.movementFile, path);
        const std::wstring widePath = NarrowToWide(path);
        std::unique_ptr<FileBinary> stream =
            FileManager::instance->OpenRead(path, MovementFile::kCacheLimit);
        // Fills m_movementOffsets and m_movementSizes, which UpdateMovementFrame and SetPosition
        // index by the current frame.
        MovementFile::Read(*stream, widePath, shader.GetLayers()[0].frameCount, m_movementOffsets,
                           m_movementSizes);
        // The base position is set only after a successful read.
        m_basePosition = description.position;
        stream->Close();
    }
    catch (const FileError& error)
    {
        // Both tables are emptied so that no partial table drives frames. The error is logged and
        // rethrown as Error, which leaves Init and makes Construct release the sprite.
        m_movementOffsets.clear();
        m_movementSizes.clear();
        LogError(error.GetMessageText());
        throw Error(error.GetMessageText());
    }
}

void Sprite2D::SetParent(Sprite2D* parent)
{
    m_control->SetParent(parent != nullptr ? parent->m_control : nullptr);
}

std::uint32_t Sprite2D::CurrentFrameIndex() const
{
    return m_animation != nullptr ? m_animation->currentFrame : 0;
}

const TexturePack::Frame* Sprite2D::CurrentFrame() const
{
    if (m_layer == nullptr || m_layer->frames.empty())
        return nullptr;
    // An animation index past the layer's frames is clamped, so index 5 with 3 frames gives frame
    // 2.
    const std::size_t index =
        std::min<std::size_t>(CurrentFrameIndex(), m_layer->frames.size() - 1);
    return m_layer->frames[index].get();
}

void Sprite2D::SetPosition(const Vector2& position)
{
    // m_position is the sprite's logical position. The control is shifted by how far the current
    // frame's offset lies from the first frame's: position x 100, first offset 10 and current
    // offset 14 give control x 104. m_pack is non-null only when the layer has frames, so
    // CurrentFrame is non-null here.
    if (m_pack != nullptr)
    {
        m_position = position;
        const TexturePack::Frame& frame = *CurrentFrame();
        const TexturePack::Frame& first = *m_layer->frames.front();
        m_control->SetPosition({position.x + (frame.offsetX - first.offsetX),
                                position.y + (frame.offsetY - first.offsetY)});
    }
    else if (HasMovement())
    {
        m_basePosition = position;
        // Clamps the same way as CurrentFrame, so an index past the offsets table uses the last
        // offset.
        const std::size_t index =
            std::min<std::size_t>(CurrentFrameIndex(), m_movementOffsets.size() - 1);
        m_control->SetPosition(position + m_movementOffsets[index]);
    }
    else
    {
        m_control->SetPosition(position);
    }
}

Vector2 Sprite2D::GetPosition() const
{
    // Returns the logical position, not the control's frame-shifted one.
    if (m_pack != nullptr)
        return m_position;
    if (HasMovement())
        return m_basePosition;
    return m_control->GetPosition();
}

Vector2 Sprite2D::GetAbsolutePosition() const
{
    return GetPosition() + m_control->GetParentOffset();
}

void Sprite2D::SetScale(const Vector2& scale)
{
    // From the unscaled size, so a zero factor can be undone.
    m_control->SetSize({m_baseSize.x * scale.x, m_baseSize.y * scale.y});
    m_scale = scale;
}

void Sprite2D::SetColor(const Color& color)
{
    m_color = color;
    m_control->SetColor(color);
}

// m_color.a keeps the unclamped value while the control gets it clamped. AddAlpha clamps the
// stored value, so SetAlpha(1.5) followed by AddAlpha(-0.2) yields 1.0.
void Sprite2D::SetAlpha(float alpha)
{
    m_color.a = alpha;
    m_control->SetAlpha(Clamp01(alpha));
}

float Sprite2D::AddAlpha(float delta)
{
    m_color.a = Clamp01(m_color.a + delta);
    m_control->SetAlpha(m_color.a);
    return m_color.a;
}

void Sprite2D::ApplyShaderDescriptor(const ShaderDescriptor& description)
{
    // Blending is forced to factors 4 and 5, the same pair as blend_mode "normal", which overrides
    // earlier blend attributes. m_animation is then re-pointed at the new first layer's animation,
    // or set to null.
    if (Model* model = m_control->GetModel())
    {
        description.ApplyToModel(*model);
        if (Shader* shader = model->GetShader())
            shader->SetBlending(true, 4, 5);
    }
    LayerAnimationFromShader();
}

void Sprite2D::SetShader(const Shader& shader)
{
    if (Model* model = m_control->GetModel())
    {
        model->ReplaceShader(shader);
        if (Shader* own = model->GetShader())
            own->SetBlending(true, 4, 5);
    }
    LayerAnimationFromShader();
}

// Only pack sprites can be hit, and a frame without a mask counts every point as a hit.
bool Sprite2D::HitTest(const Vector2& point) const
{
    const TexturePack::Frame* frame = m_pack != nullptr ? CurrentFrame() : nullptr;
    if (frame == nullptr)
        return false;
    if (frame->mask.empty())
        return true;
    // Clamping into an empty frame would index bit -1.
    if (frame->width == 0 || frame->height == 0)
        return false;

    const std::int64_t width = frame->width;
    const std::int64_t height = frame->height;
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (m_control->HasCustomTransform())
    {
        // With a custom transform, the point is taken into the control's local space and
        // multiplied by its size to get pixels; points outside the frame miss.
        const Vector3 local = TransformPoint(Matrix4::Invert(m_control->GetCustomTransform()),
                                             {point.x, point.y, 0.0f});
        const Vector2& size = m_control->GetSize();
        if (!ToPixel(local.x * size.x, x) || !ToPixel(local.y * size.y, y))
            return false;
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
    }
    else
    {
        // Otherwise pixels are the offset from the control's origin divided by the scale. This
        // branch has no bounds test, so outside points clamp to the nearest edge pixel below. A
        // zero scale yields an infinity, which ToPixel pins.
        const Vector2 origin = m_control->GetPosition() + m_control->GetParentOffset();
        if (!ToPixel((point.x - origin.x) / m_scale.x, x) ||
            !ToPixel((point.y - origin.y) / m_scale.y, y))
            return false;
    }
    x = std::clamp<std::int64_t>(x, 0, width - 1);
    y = std::clamp<std::int64_t>(y, 0, height - 1);
    // The mask is row-major with one bit per pixel, lowest bit first: width 10, x 3 and y 2 give
    // bit 23, which is byte 2, bit 7. A mask too short for the bit counts as a miss.
    const std::uint64_t bit = static_cast<std::uint64_t>(x + width * y);
    if (bit / 8 >= frame->mask.size())
        return false;
    return (frame->mask[bit / 8] >> (bit % 8) & 1) != 0;
}

// The position follows the current frame on every call, while texture, size and coordinates are
// rewritten only when the frame index changes.
void Sprite2D::UpdatePackFrame()
{
    const TexturePack::Frame* current = CurrentFrame();
    if (current == nullptr)
        return;
    const TexturePack::Frame& frame = *current;
    const TexturePack::Frame& first = *m_layer->frames.front();
    m_control->SetPosition({m_position.x - first.offsetX + frame.offsetX,
                            m_position.y - first.offsetY + frame.offsetY});

    const std::int32_t index = static_cast<std::int32_t>(CurrentFrameIndex());
    if (index == m_shownFrame)
        return;
    m_shownFrame = index;

    float textureWidth = 1.0f;
    float textureHeight = 1.0f;
    // The shader's first layer is stopped, marked finished and pinned to the frame's texture
    // index, so it shows the pack's texture instead of running its own animation.
    if (ShaderLayer* layer = FirstLayer(ControlShader(m_control)))
    {
        // An index the shader does not have binds nothing and counts as 1 x 1.
        const Texture2D* texture =
            layer->textures != nullptr && frame.textureIndex < layer->textures->GetFrameCount()
                ? layer->textures->GetTexture(frame.textureIndex)
                : nullptr;
        if (texture != nullptr)
        {
            textureWidth = static_cast<float>(texture->GetWidth());
            textureHeight = static_cast<float>(texture->GetHeight());
            layer->animation->playing = false;
            layer->animation->finished = true;
            layer->animation->time = static_cast<float>(frame.textureIndex);
            layer->animation->currentFrame = frame.textureIndex;
            layer->currentFrame = frame.textureIndex;
        }
    }

    // Pixel size is the UV span times the texture size: U from 0.25 to 0.5 on a 512-wide texture
    // gives 128. A rotated region swaps width and height.
    Vector2 size{(frame.maxU - frame.minU) * textureWidth,
                 (frame.maxV - frame.minV) * textureHeight};
    if (frame.rotated)
        std::swap(size.x, size.y);
    m_baseSize = size;
    // m_baseSize keeps the unscaled frame size so that SetScale scales from it.
    m_control->SetSize({size.x * m_scale.x, size.y * m_scale.y});

    if (Model* model = m_control->GetModel())
    {
        const float u0 = frame.minU, v0 = frame.minV, u1 = frame.maxU, v1 = frame.maxV;
        // Entries follow vertex order 0–3; the rotated table lays the region's u along the other
        // screen axis.
        const float plain[kQuadVertices][2] = {{u1, v0}, {u1, v1}, {u0, v0}, {u0, v1}};
        const float rotated[kQuadVertices][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        float uv[kQuadVertices][2];
        std::memcpy(uv, frame.rotated ? rotated : plain, sizeof uv);
        // The new coordinates replace the flipped and turned ones. Flips
        // exchange whole pairs: a rotated region runs along v across the
        // screen, where exchanging u alone (the window's flips) shows nothing.
        if (m_flipLeftRight)
        {
            std::swap(uv[0], uv[2]);
            std::swap(uv[1], uv[3]);
        }
        if (m_flipTopBottom)
        {
            std::swap(uv[0], uv[1]);
            std::swap(uv[2], uv[3]);
        }
        WriteQuadTexCoords(*model, uv);
        // Turns are reapplied to the freshly written coordinates, because the write discarded the
        // turned ones.
        for (std::int32_t i = 0; i < std::abs(m_textureRotation); ++i)
            m_control->RotateTexture(m_textureRotation > 0);
    }
}

void Sprite2D::UpdateMovementFrame()
{
    const std::uint32_t index = CurrentFrameIndex();
    // An index beyond either table leaves the control as it is.
    if (index >= m_movementOffsets.size() || index >= m_movementSizes.size())
        return;
    const Vector2& size = m_movementSizes[index];
    m_control->SetPosition(m_basePosition + m_movementOffsets[index]);
    m_control->SetSize(size);
    // The table size is the final on-screen size, so m_baseSize is recovered by dividing by the
    // scale; a zero scale factor keeps the raw size.
    m_baseSize = {m_scale.x != 0.0f ? size.x / m_scale.x : size.x,
                  m_scale.y != 0.0f ? size.y / m_scale.y : size.y};

    Shader* shader = ControlShader(m_control);
    if (shader == nullptr || FirstLayer(shader) == nullptr)
        return;
    const Texture2D* texture = shader->GetTexture(index);
    if (texture == nullptr || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return;
    const float w = static_cast<float>(texture->GetWidth());
    const float h = static_cast<float>(texture->GetHeight());
    // The coordinates cover size texels starting one texel in: width 256 and size.x 100 give u
    // from 1/256 to 101/256.
    const float right = (size.x + 1.0f) / w;
    const float top = (size.y + 1.0f) / h;
    // ControlShader returned non-null above, so the control has a model.
    WriteQuadTexCoords(*m_control->GetModel(),
                       {{right, 1.0f / h}, {right, top}, {1.0f / w, 1.0f / h}, {1.0f / w, top}});
}

} // namespace GameTools
