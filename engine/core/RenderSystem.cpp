/*
 * Holds the render-state cache. Each setter sends a value only when it differs from the cached one
 * or m_force is set; it then stores the value and calls the back end's matching Update method,
 * which reads the cache. ResetStateCache sizes the per-unit arrays from m_textureUnits and then
 * forces the defaults, so it must run after the back end has set the unit count. Update runs each
 * frame: it clamps the anisotropy setting and, while the device is lost and not ready, drives
 * recovery through Reset, which clears the flags that ApplyVideoMode sets.
 */
#include "engine/core/RenderSystem.h"

#include <cmath>

#include "engine/core/Config.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

constexpr float kTransformTolerance = 0.0001f;

// The test is strictly greater, so values exactly 0.0001 apart count as equal.
bool Differs(float a, float b)
{
    return std::fabs(a - b) > kTransformTolerance;
}

} // namespace

RenderSystem::RenderSystem(bool stencilWanted, bool freeWindowSize)
    : m_stencilWanted(stencilWanted), m_freeWindowSize(freeWindowSize)
{
}

RenderSystem::~RenderSystem() = default;

DeviceInfo* RenderSystem::GetCurrentDevice() const
{
    // Null when there is no current adapter or it has chosen no device.
    return m_currentAdapter != nullptr ? m_currentAdapter->chosenDevice : nullptr;
}

ModeInfo* RenderSystem::GetCurrentMode() const
{
    DeviceInfo* device = GetCurrentDevice();
    return device != nullptr ? device->chosenMode : nullptr;
}

std::string RenderSystem::GetVideoModeSetting() const
{
    // Empty when no configuration service exists; the full-screen setting is then false as well.
    return Config::instance != nullptr ? Config::instance->GetValue("v_mode") : std::string();
}

bool RenderSystem::GetFullScreenSetting() const
{
    return Config::instance != nullptr && Config::instance->IsFullScreen();
}

void RenderSystem::Update()
{
    std::int32_t anisotropy =
        Config::instance != nullptr ? Config::instance->GetTextureAnisotropy() : 1;
    // The value is clamped to 1 through m_maxAnisotropy and written back if it changed; a setting
    // of 16 with a maximum of 8 stores "8".
    const std::int32_t clamped = anisotropy < 1                 ? 1
                                 : anisotropy > m_maxAnisotropy ? m_maxAnisotropy
                                                                : anisotropy;
    if (clamped != anisotropy && Config::instance != nullptr)
    {
        Config::instance->SetValue("r_texture_anisotropy", IntToString(clamped));
    }
    anisotropy = clamped;
    // Only units the cache has been sized for are covered, so nothing is sent before
    // ResetStateCache, and each unit is sent only when its value changed.
    for (std::uint32_t unit = 0; unit < m_cache.maxAnisotropy.size(); ++unit)
    {
        SetMaxTextureAnisotropy(unit, anisotropy);
    }

    // Reset is virtual: here Reset(1) clears the request and sets ready, so Reset(2) runs only
    // when an override leaves the request set, and the window is restored again only once the
    // device is ready.
    if (!m_ready && m_lost && !IsSuspended())
    {
        RestoreWindow();
        if (m_resetRequested)
        {
            Reset(1);
        }
        if (m_resetRequested)
        {
            Reset(2);
        }
        if (m_ready)
        {
            RestoreWindow();
        }
    }
}

void RenderSystem::ApplyVideoMode()
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    ParseVideoMode(GetVideoModeSetting(), &width, &height, &bits);
    const DeviceInfo* device = GetCurrentDevice();
    const ModeInfo* mode = GetCurrentMode();
    // Without a chosen device and mode, nothing is compared and no reset is requested.
    if (device == nullptr || mode == nullptr)
    {
        return;
    }
    // Any difference only sets m_resetRequested; Update acts on it when the device is lost and not
    // ready.
    if (device->fullScreen != GetFullScreenSetting() || mode->width != width ||
        mode->height != height || mode->bitsPerPixel != bits)
    {
        m_resetRequested = true;
    }
}

void RenderSystem::Reset(std::uint32_t flags)
{
    // The bits are independent, so flags 3 does both.
    if ((flags & 1) != 0)
    {
        m_resetRequested = false;
        m_ready = true;
    }
    if ((flags & 2) != 0)
    {
        m_videoModeChangePending = false;
    }
}

void RenderSystem::ResetStateCache()
{
    // resize keeps existing entries and fills new ones with null, zero or a zeroed transform; the
    // forced defaults then overwrite every unit.
    m_cache.textures.resize(m_textureUnits, nullptr);
    m_cache.maxAnisotropy.resize(m_textureUnits, 0);
    m_cache.filters.resize(m_textureUnits, 0);
    m_cache.addressU.resize(m_textureUnits, 0);
    m_cache.addressV.resize(m_textureUnits, 0);
    m_cache.textureTransforms.resize(m_textureUnits, TextureTransform{});
    m_ready = true;
    SetDefaultStates();
}

void RenderSystem::SetDefaultStates()
{
    // SetMaterial goes straight to the back end, so it runs before force is on; the projection
    // matrix is not among the defaults and keeps its cached value.
    SetMaterial({0.6f, 0.6f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    // With force on, every setter below sends its value even when the cache already holds it;
    // force is turned off again at the end.
    m_force = true;
    SetViewMatrix(Matrix4::Identity());
    SetWorldMatrix(Matrix4::Identity());
    SetAmbientColor({0.0f, 0.0f, 0.0f, 1.0f});
    SetAlphaBlend(false);
    SetBlend(BLEND_ZERO, BLEND_ZERO);
    // Setters ignore units past the cache's size, so this loop reaches the device only after the
    // arrays are sized.
    for (std::uint32_t unit = 0; unit < m_textureUnits; ++unit)
    {
        SetTexture(unit, nullptr);
        SetMaxTextureAnisotropy(unit, 1);
        SetTextureFilter(unit, FILTER_LINEAR);
        SetTextureAdressU(unit, ADDRESS_WRAP);
        SetTextureAdressV(unit, ADDRESS_WRAP);
        SetTextureTransform(unit, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    SetCullMode(CULL_NONE);
    SetLighting(false);
    SetNormalizeNormals(false);
    SetZ(false);
    SetZWrite(true);
    SetStencil(false);
    m_force = false;
}

void RenderSystem::SetProjectionMatrix(const Matrix4& matrix)
{
    if (m_force || !Matrix4Equal(m_cache.projection, matrix))
    {
        m_cache.projection = matrix;
        UpdateProjectionMatrix();
    }
}

void RenderSystem::SetViewMatrix(const Matrix4& matrix)
{
    if (m_force || !Matrix4Equal(m_cache.view, matrix))
    {
        m_cache.view = matrix;
        UpdateViewMatrix();
    }
}

void RenderSystem::SetWorldMatrix(const Matrix4& matrix)
{
    if (m_force || !Matrix4Equal(m_cache.world, matrix))
    {
        m_cache.world = matrix;
        UpdateWorldMatrix();
    }
}

void RenderSystem::SetAmbientColor(const Color& color)
{
    if (m_force || Vec4NotEqual(m_cache.ambient, color))
    {
        m_cache.ambient = color;
        UpdateAmbientColor();
    }
}

void RenderSystem::SetAlphaBlend(bool enabled)
{
    if (m_force || m_cache.alphaBlend != enabled)
    {
        m_cache.alphaBlend = enabled;
        UpdateAlphaBlend();
    }
}

void RenderSystem::SetBlend(std::int32_t source, std::int32_t destination)
{
    // A change to either factor stores both and sends them in one UpdateBlend.
    if (m_force || m_cache.blendSource != source || m_cache.blendDestination != destination)
    {
        m_cache.blendSource = source;
        m_cache.blendDestination = destination;
        UpdateBlend();
    }
}

void RenderSystem::SetTexture(std::uint32_t unit, Texture2D* texture)
{
    // A unit past the cache's size is ignored without any call.
    if (unit < m_cache.textures.size() && (m_force || m_cache.textures[unit] != texture))
    {
        m_cache.textures[unit] = texture;
        UpdateTexture(unit);
    }
}

void RenderSystem::SetMaxTextureAnisotropy(std::uint32_t unit, std::int32_t anisotropy)
{
    if (unit < m_cache.maxAnisotropy.size() &&
        (m_force || m_cache.maxAnisotropy[unit] != anisotropy))
    {
        m_cache.maxAnisotropy[unit] = anisotropy;
        UpdateMaxTextureAnisotropy(unit);
    }
}

void RenderSystem::SetTextureFilter(std::uint32_t unit, std::int32_t filter)
{
    if (unit < m_cache.filters.size() && (m_force || m_cache.filters[unit] != filter))
    {
        m_cache.filters[unit] = filter;
        UpdateTextureFilter(unit);
    }
}

void RenderSystem::SetTextureAdressU(std::uint32_t unit, std::int32_t address)
{
    if (unit < m_cache.addressU.size() && (m_force || m_cache.addressU[unit] != address))
    {
        m_cache.addressU[unit] = address;
        UpdateTextureAdressU(unit);
    }
}

void RenderSystem::SetTextureAdressV(std::uint32_t unit, std::int32_t address)
{
    if (unit < m_cache.addressV.size() && (m_force || m_cache.addressV[unit] != address))
    {
        m_cache.addressV[unit] = address;
        UpdateTextureAdressV(unit);
    }
}

void RenderSystem::SetTextureTransform(std::uint32_t unit, float scaleU, float scaleV,
                                       float offsetU, float offsetV)
{
    if (unit >= m_cache.textureTransforms.size())
    {
        return;
    }
    TextureTransform& cached = m_cache.textureTransforms[unit];
    // Each value is compared within the tolerance, so a scale moving from 1.0 to 1.00005 sends
    // nothing and the cache keeps 1.0.
    if (m_force || Differs(cached.scaleU, scaleU) || Differs(cached.scaleV, scaleV) ||
        Differs(cached.offsetU, offsetU) || Differs(cached.offsetV, offsetV))
    {
        cached = {scaleU, scaleV, offsetU, offsetV};
        UpdateTextureMatrix(unit);
    }
}

void RenderSystem::SetCullMode(std::int32_t cullMode)
{
    if (m_force || m_cache.cullMode != cullMode)
    {
        m_cache.cullMode = cullMode;
        UpdateCullMode();
    }
}

void RenderSystem::SetLighting(bool enabled)
{
    if (m_force || m_cache.lighting != enabled)
    {
        m_cache.lighting = enabled;
        UpdateLighting();
    }
}

void RenderSystem::SetNormalizeNormals(bool enabled)
{
    if (m_force || m_cache.normalizeNormals != enabled)
    {
        m_cache.normalizeNormals = enabled;
        UpdateNormalizeNormals();
    }
}

void RenderSystem::SetZ(bool enabled)
{
    if (m_force || m_cache.depthTest != enabled)
    {
        m_cache.depthTest = enabled;
        UpdateZ();
    }
}

void RenderSystem::SetZWrite(bool enabled)
{
    if (m_force || m_cache.depthWrite != enabled)
    {
        m_cache.depthWrite = enabled;
        UpdateZWrite();
    }
}

void RenderSystem::SetStencil(bool enabled)
{
    if (m_force || m_cache.stencil != enabled)
    {
        m_cache.stencil = enabled;
        UpdateStencil();
    }
}

} // namespace ZephraEngine
