#pragma once

// The engine's abstract renderer: the adapter, device and mode records, the
// device flags with their per-frame recovery, and the render-state cache that
// every part changing device state goes through. One back end implements it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/Matrix4.h"
#include "engine/core/RenderFactory.h"

namespace ZephraEngine
{

class Image;
class IndexBuffer;
class Texture2D;
class VertexBuffer;

// Engine blend factors (shaders, sprites and the GUI name them); any other
// value means zero.
enum BlendFactor : std::int32_t
{
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_DEST_COLOR = 2,
    BLEND_INV_DEST_COLOR = 3,
    BLEND_SRC_ALPHA = 4,
    BLEND_INV_SRC_ALPHA = 5,
    BLEND_DEST_ALPHA = 6,
    BLEND_INV_DEST_ALPHA = 7,
    BLEND_SRC_ALPHA_SAT = 8,
    BLEND_SRC_COLOR = 9,
    BLEND_INV_SRC_COLOR = 10,
};

// Cull modes, named as Direct3D names its culling modes; others mean none.
enum CullMode : std::int32_t
{
    CULL_NONE = 0,
    CULL_CLOCKWISE = 1,
    CULL_COUNTER_CLOCKWISE = 2,
};

// Texture filters: point, linear without mip-maps, linear with mip-maps
// (anisotropic when "r_texture_anisotropy" exceeds 1).
enum TextureFilter : std::int32_t
{
    FILTER_POINT = 0,
    FILTER_LINEAR = 1,
    FILTER_MIPMAPS = 2,
};

// Texture address modes: 0 clamps, any other value wraps.
enum TextureAddress : std::int32_t
{
    ADDRESS_CLAMP = 0,
    ADDRESS_WRAP = 1,
};

struct ModeInfo
{
    virtual ~ModeInfo() = default;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
};

struct DeviceInfo
{
    virtual ~DeviceInfo() = default;

    std::vector<std::unique_ptr<ModeInfo>> modes;
    ModeInfo* chosenMode = nullptr;
    // The configuration asked for full screen and the window is no child.
    bool fullScreen = false;
};

struct AdapterInfo
{
    virtual ~AdapterInfo() = default;

    std::vector<std::unique_ptr<DeviceInfo>> devices;
    DeviceInfo* chosenDevice = nullptr;
};

struct TextureTransform
{
    float scaleU = 0.0f;
    float scaleV = 0.0f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
};

// The states as last sent to the device (or to be sent while it is not ready).
struct RenderStateCache
{
    Matrix4 projection;
    Matrix4 view;
    Matrix4 world;
    Color ambient;
    bool alphaBlend = false;
    std::int32_t blendSource = 0;
    std::int32_t blendDestination = 0;
    // Per texture unit.
    std::vector<Texture2D*> textures;
    std::vector<std::int32_t> maxAnisotropy;
    std::vector<std::int32_t> filters;
    std::vector<std::int32_t> addressU;
    std::vector<std::int32_t> addressV;
    std::vector<TextureTransform> textureTransforms;
    std::int32_t cullMode = 0;
    bool lighting = false;
    bool normalizeNormals = false;
    bool depthTest = false;
    bool depthWrite = false;
    bool stencil = false;
};

// The factories (RenderFactory) are the back end's.
class RenderSystem : public GlobalPointerHolder<RenderSystem>, public RenderFactory
{
public:
    // Reads the video settings from the configuration service.
    RenderSystem(bool stencilWanted, bool freeWindowSize);
    virtual ~RenderSystem();

    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Once per frame before drawing: clamps "r_texture_anisotropy" and
    // recovers a lost device.
    virtual void Update();
    virtual void BeginScene() {}
    virtual void EndScene() {}
    virtual void SwapBuffers() {}
    // Requests a reset when the configured mode differs from the current one.
    virtual void ApplyVideoMode();
    // Bit 0: reset the device; bit 1: acknowledge a mode change.
    virtual void Reset(std::uint32_t flags);
    // Draws primitiveCount triangles (a list, or a strip) from the buffers.
    virtual void DrawIndexedPrimitive(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                                      std::uint32_t primitiveCount)
    {
        (void)strip, (void)indices, (void)vertices, (void)primitiveCount;
    }

    // Sizes the image to the screen mode.
    virtual void TakeScreenshot(Image& image) = 0;

    // Sizes the per-unit arrays, sets ready and writes the default states.
    virtual void ResetStateCache();
    // Sends every default state whatever the cache holds.
    virtual void SetDefaultStates();
    virtual void SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular,
                             const Color& emissive, float power) = 0;

    // Send one cached state to the device.
    virtual void UpdateProjectionMatrix() = 0;
    virtual void UpdateViewMatrix() = 0;
    virtual void UpdateWorldMatrix() = 0;
    virtual void UpdateAmbientColor() = 0;
    virtual void UpdateAlphaBlend() = 0;
    virtual void UpdateBlend() = 0;
    virtual void UpdateTexture(std::uint32_t unit) = 0;
    virtual void UpdateMaxTextureAnisotropy(std::uint32_t unit) = 0;
    virtual void UpdateTextureFilter(std::uint32_t unit) = 0;
    virtual void UpdateTextureAdressU(std::uint32_t unit) = 0;
    virtual void UpdateTextureAdressV(std::uint32_t unit) = 0;
    virtual void UpdateTextureMatrix(std::uint32_t unit) = 0;
    virtual void UpdateCullMode() = 0;
    virtual void UpdateLighting() = 0;
    virtual void UpdateNormalizeNormals() = 0;
    virtual void UpdateZ() = 0;
    virtual void UpdateZWrite() = 0;
    virtual void UpdateStencil() = 0;

    // The cached setters: each stores the value and sends it only when it
    // differs from the cached one or force is set.
    void SetProjectionMatrix(const Matrix4& matrix);
    void SetViewMatrix(const Matrix4& matrix);
    void SetWorldMatrix(const Matrix4& matrix);
    void SetAmbientColor(const Color& color);
    void SetAlphaBlend(bool enabled);
    void SetBlend(std::int32_t source, std::int32_t destination);
    void SetTexture(std::uint32_t unit, Texture2D* texture);
    void SetMaxTextureAnisotropy(std::uint32_t unit, std::int32_t anisotropy);
    void SetTextureFilter(std::uint32_t unit, std::int32_t filter);
    void SetTextureAdressU(std::uint32_t unit, std::int32_t address);
    void SetTextureAdressV(std::uint32_t unit, std::int32_t address);
    // Compares each value within 0.0001.
    void SetTextureTransform(std::uint32_t unit, float scaleU, float scaleV, float offsetU,
                             float offsetV);
    void SetCullMode(std::int32_t cullMode);
    void SetLighting(bool enabled);
    void SetNormalizeNormals(bool enabled);
    void SetZ(bool enabled);
    void SetZWrite(bool enabled);
    void SetStencil(bool enabled);

    const RenderStateCache& GetCache() const { return m_cache; }
    bool IsReady() const { return m_ready; }
    bool IsResetRequested() const { return m_resetRequested; }
    bool IsVideoModeChangePending() const { return m_videoModeChangePending; }
    bool IsLost() const { return m_lost; }
    std::uint32_t GetResetAttempts() const { return m_resetAttempts; }
    bool GetForce() const { return m_force; }
    void SetForce(bool force) { m_force = force; }
    // While not ready, state changes are only cached and no device call runs.
    void SetReady(bool ready) { m_ready = ready; }
    bool IsStencilWanted() const { return m_stencilWanted; }
    bool IsStencilAvailable() const { return m_stencilAvailable; }
    bool IsFreeWindowSize() const { return m_freeWindowSize; }
    std::uint32_t GetClearFlags() const { return m_clearFlags; }
    void SetClearFlags(std::uint32_t flags) { m_clearFlags = flags; }
    const Color& GetClearColor() const { return m_clearColor; }
    void SetClearColor(const Color& color) { m_clearColor = color; }
    std::uint32_t GetMaxTextureWidth() const { return m_maxTextureWidth; }
    std::uint32_t GetMaxTextureHeight() const { return m_maxTextureHeight; }
    std::uint32_t GetTextureUnits() const { return m_textureUnits; }
    std::int32_t GetMaxAnisotropy() const { return m_maxAnisotropy; }
    std::uint32_t GetTextureFormats() const { return m_textureFormats; }
    const std::vector<std::unique_ptr<AdapterInfo>>& GetAdapters() const { return m_adapters; }
    AdapterInfo* GetCurrentAdapter() const { return m_currentAdapter; }
    // The current adapter's chosen device and that device's chosen mode.
    DeviceInfo* GetCurrentDevice() const;
    ModeInfo* GetCurrentMode() const;

protected:
    // What the engine's window says; the back end, which knows the window,
    // answers.
    virtual bool IsSuspended() const { return false; }
    virtual void RestoreWindow() {}

    // The configuration service's video settings.
    std::string GetVideoModeSetting() const;
    bool GetFullScreenSetting() const;

    std::vector<std::unique_ptr<AdapterInfo>> m_adapters;
    AdapterInfo* m_currentAdapter = nullptr;
    bool m_stencilWanted;
    bool m_stencilAvailable = false;
    bool m_freeWindowSize;
    std::uint32_t m_clearFlags = 3;
    Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t m_maxTextureWidth = 0;
    std::uint32_t m_maxTextureHeight = 0;
    std::uint32_t m_textureUnits = 0;
    std::int32_t m_maxAnisotropy = 1;
    std::uint32_t m_textureFormats = 0;
    bool m_ready = false;
    bool m_resetRequested = false;
    bool m_videoModeChangePending = false;
    bool m_force = false;
    RenderStateCache m_cache;
    bool m_lost = false;
    std::uint32_t m_resetAttempts = 0;
};

} // namespace ZephraEngine
