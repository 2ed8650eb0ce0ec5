#pragma once

// The Direct3D 8 render system: device enumeration, the display mode from the
// configuration, device creation and reset, scenes and presentation, and the
// render states and drawing sent to the device.

#include <cstdint>
#include <memory>
#include <string>

#include "compat/d3d8/D3D8.h"
#include "compat/win32/Win32Window.h"
#include "engine/core/RenderSystem.h"
#include "engine/platform/D3D8Resources.h"

namespace ZephraEngine
{

struct ModeInfo_D3D8 : ModeInfo
{
    D3DFORMAT format = D3DFMT_UNKNOWN;
    DWORD vertexProcessing = 0;
    D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
};

struct DeviceInfo_D3D8 : DeviceInfo
{
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    D3DCAPS8 caps{};
    bool canRenderWindowed = false;
};

struct AdapterInfo_D3D8 : AdapterInfo
{
    UINT ordinal = 0;
    D3DADAPTER_IDENTIFIER8 identifier{};
    D3DDISPLAYMODE desktopMode{};
};

class RenderSystem_D3D8 : public RenderSystem
{
public:
    // Aborts through the log when no device can be made.
    RenderSystem_D3D8(bool stencilWanted, bool freeWindowSize);
    ~RenderSystem_D3D8() override;

    // The resources library's half of the back end (see D3D8Resources).
    void SetResources(std::unique_ptr<D3D8Resources> resources);

    void Update() override;
    void BeginScene() override;
    void EndScene() override;
    void SwapBuffers() override;
    void ApplyVideoMode() override;
    void Reset(std::uint32_t flags) override;
    void DrawIndexedPrimitive(bool strip, IndexBuffer& indices, VertexBuffer& vertices,
                              std::uint32_t primitiveCount) override;

    Camera* CreateCamera(bool orthographic) override;
    VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count) override;
    VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored,
                                     const VertexBuffer& source) override;
    VertexBuffer* CreateVertexBuffer(const VertexBuffer& source) override;
    IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) override;
    IndexBuffer* CreateIndexBuffer(bool dynamic, const IndexBuffer& source) override;
    IndexBuffer* CreateIndexBuffer(const IndexBuffer& source) override;
    Texture2D* CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                             std::unique_ptr<Image>&& alpha, bool useMipLevels, bool deferred,
                             bool showMipLevels) override;
    Texture2D* CreateTexture(const std::string& name, bool useMipLevels, bool skipSizeQuery,
                             bool deferred, bool showMipLevels) override;
    Light* CreateLight(std::int32_t id) override;
    void TakeScreenshot(Image& image) override;

    void SetDefaultStates() override;
    void SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular,
                     const Color& emissive, float power) override;
    void UpdateProjectionMatrix() override;
    void UpdateViewMatrix() override;
    void UpdateWorldMatrix() override;
    void UpdateAmbientColor() override;
    void UpdateAlphaBlend() override;
    void UpdateBlend() override;
    void UpdateTexture(std::uint32_t unit) override;
    void UpdateMaxTextureAnisotropy(std::uint32_t unit) override;
    void UpdateTextureFilter(std::uint32_t unit) override;
    void UpdateTextureAdressU(std::uint32_t unit) override;
    void UpdateTextureAdressV(std::uint32_t unit) override;
    void UpdateTextureMatrix(std::uint32_t unit) override;
    void UpdateCullMode() override;
    void UpdateLighting() override;
    void UpdateNormalizeNormals() override;
    void UpdateZ() override;
    void UpdateZWrite() override;
    void UpdateStencil() override;

    // Logs a failed result as "Direct3D Subsystem (<method>): <error text>";
    // false when it failed. The back end's resource classes report through it too.
    static bool CheckResult(const char* method, HRESULT result);

    bool BuildDeviceList();
    bool ChooseVideoMode();
    bool FindDepthStencilFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                D3DFORMAT& depthStencilFormat) const;
    void BuildPresentParameters(bool fullScreenAllowed);
    bool CreateDevice();

    IDirect3DDevice8* GetDevice() const { return m_device; }
    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_presentParameters; }
    // Packed 0xAARRGGBB with each component * 255 truncated.
    static D3DCOLOR PackColor(const Color& color);
    // Direct3D's value for an engine blend factor (anything unknown is ZERO).
    static DWORD DeviceBlend(std::int32_t factor);

protected:
    bool IsSuspended() const override;
    void RestoreWindow() override;

private:
    // Releases what was made so far and aborts through the log.
    [[noreturn]] void Fail(const std::wstring& message);
    AdapterInfo_D3D8* CurrentAdapter() const;
    DeviceInfo_D3D8* CurrentDevice() const;
    ModeInfo_D3D8* CurrentMode() const;
    bool IsChildWindow() const;
    HWND WindowHandle() const;
    D3D8Resources& Resources() const;
    // Keeps the frame's drawing inside the part of the back buffer that
    // shows the picture.
    void ClipToPicture();

    std::uint32_t m_nextResetTime = 0;
    IDirect3D8* m_d3d = nullptr;
    IDirect3DDevice8* m_device = nullptr;
    D3DPRESENT_PARAMETERS m_presentParameters{};
    bool m_fullScreenAllowed = false;
    // The scissor the device holds; a reset device holds none.
    bool m_scissorOn = false;
    RECT m_scissor{};
    std::uint32_t m_minDepthBits = 16;
    std::uint32_t m_minStencilBits = 0;
    std::unique_ptr<D3D8Resources> m_resources;
};

} // namespace ZephraEngine
