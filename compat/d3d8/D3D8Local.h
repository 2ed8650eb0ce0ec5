#pragma once

// Private to compat/d3d8: the OpenGL side of the Direct3D 8 stand-in.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "compat/d3d8/D3D8.h"
#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/Counted.h"
#include "compat/win32/Win32Window.h"

namespace compat
{

// Entry points above OpenGL 1.1, loaded once a context exists.
struct GLFunctions
{
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    void(APIENTRYP ClientActiveTexture)(GLenum) = nullptr;
    PFNGLDRAWRANGEELEMENTSPROC DrawRangeElements = nullptr;
    PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D = nullptr;
    PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC CompressedTexSubImage2D = nullptr;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;

    // False when an entry point is missing.
    bool Load();
};

// What OpenGL offers, read once from a probe context.
struct GLLimits
{
    bool available = false;
    bool s3tc = false;
    bool anisotropy = false;
    DWORD maxTextureSize = 0;
    DWORD textureUnits = 0;
    DWORD maxAnisotropy = 1;
    std::string renderer;
    std::string version;
};

const GLLimits& ProbeGL();

inline bool IsDxtFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 ||
           format == D3DFMT_DXT4 || format == D3DFMT_DXT5;
}

// Shared state of the control header.
struct D3D8Control
{
    bool hasDescription = false;
    D3D8DisplayDescription description;
    std::array<int, 10> failureCounts = {};
    std::array<HRESULT, 10> failureResults = {};
    bool recording = false;
    std::vector<std::string> calls;
    bool stateCaching = true;
};

D3D8Control& Control();
// True (and counts down) when a failure of `call` is pending.
bool TakeFailure(D3D8Call call, HRESULT& result);
inline bool Recording()
{
    return Control().recording;
}
void Record(std::string line);

class Direct3DDevice8;

class Direct3DTexture8 final : public compat::Counted<IDirect3DTexture8>
{
public:
    Direct3DTexture8(Direct3DDevice8* device, UINT width, UINT height, UINT levels,
                     D3DFORMAT format);
    // Makes the OpenGL texture's levels; false on failure. Levels not written
    // by then read as zeros from the first draw on (FillUnwritten).
    bool Allocate();
    // Zeros into the levels that no unlock has written; once, before a draw.
    void FillUnwritten();
    // The device went away first: the levels come back from OpenGL while its
    // context still lives, so later locks see them.
    void Orphan();
    Direct3DDevice8* Device() const { return m_device; }

    DWORD GetLevelCount() override;
    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;

    GLuint Name() const { return m_name; }
    // Every texel samples with alpha 1: no alpha channel, or every level
    // written with alpha 255 throughout.
    bool Opaque() const;
    int Serial() const { return m_serial; }
    std::size_t CopyBytes() const;
    bool Compressed() const;
    // Sampler state last given to the texture object, so unchanged draws skip it.
    struct Sampler
    {
        GLint minFilter = -1;
        GLint magFilter = -1;
        GLint wrapS = -1;
        GLint wrapT = -1;
        GLfloat anisotropy = -1.0f;
    };
    Sampler& AppliedSampler() { return m_sampler; }

    static UINT FullChainLength(UINT width, UINT height);

private:
    ~Direct3DTexture8();
    UINT LevelWidth(UINT level) const;
    UINT LevelHeight(UINT level) const;
    UINT LevelPitch(UINT level) const;
    UINT LevelRows(UINT level) const;
    std::size_t LevelBytes(UINT level) const;
    GLenum InternalFormat() const;
    void UploadLevel(UINT level);
    // The level's bytes as OpenGL holds them, into its CPU copy.
    void ReadBackLevel(UINT level);

    Direct3DDevice8* m_device;
    UINT m_width;
    UINT m_height;
    D3DFORMAT m_format;
    GLuint m_name = 0;
    int m_serial;
    // CPU copies of the levels. OpenGL keeps every level too, so an
    // uncompressed texture holds a copy only while locked, until it is locked
    // again after an upload (then it is rewritten often, as video frames are,
    // and keeps its copies rather than reading them back each time).
    std::vector<std::vector<BYTE>> m_levels;
    std::vector<bool> m_locked;
    // Levels whose device bytes came from an unlock rather than the zero fill.
    std::vector<bool> m_written;
    // Per level: written, and its last upload had alpha 255 in every texel
    // (a level never written draws as zeros, alpha included).
    std::vector<bool> m_opaque;
    bool m_keepCopies = false;
    bool m_zeroFillPending = false;
    Sampler m_sampler;

    friend class Direct3DDevice8;
};

struct AdapterModel
{
    D3DDISPLAYMODE desktop{};
    std::vector<D3DDISPLAYMODE> modes;
    D3D8DisplayDescription description;
};

class Direct3D8 final : public compat::Counted<IDirect3D8>
{
public:
    explicit Direct3D8(std::vector<AdapterModel> adapters);

    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                 D3DADAPTER_IDENTIFIER8* pIdentifier) override;
    UINT GetAdapterModeCount(UINT Adapter) override;
    HRESULT EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                            D3DFORMAT BackBufferFormat, BOOL Windowed) override;
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                              DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT RenderTargetFormat,
                                   D3DFORMAT DepthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                         DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice8** ppReturnedDeviceInterface) override;

private:
    ~Direct3D8();
    bool ValidAdapter(UINT adapter, D3DDEVTYPE type) const;

    std::vector<AdapterModel> m_adapters;
};

constexpr DWORD kStages = 8;
constexpr DWORD kRenderStates = 256;
constexpr DWORD kStageStates = 32;
constexpr DWORD kLights = 8;

class Direct3DDevice8 final : public compat::Counted<IDirect3DDevice8>
{
public:
    Direct3DDevice8(IDirect3D8* parent, SDL_Window* window, SDL_GLContext context,
                    const GLFunctions& gl, const D3DCAPS8& caps,
                    const D3DPRESENT_PARAMETERS& parameters);
    // Makes the back buffer; false when OpenGL refuses it.
    bool CreateTargets();
    // A window drawing in its host's picture: presents go 1:1 to its
    // rectangle there.
    void SetHostedWindow(HWND window) { m_hostedWindow = window; }

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                          D3DPOOL Pool, IDirect3DTexture8** ppTexture) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                  DWORD Stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT8* pLight) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                   UINT NumVertexIndices, UINT PrimitiveCount,
                                   const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData,
                                   UINT VertexStreamZeroStride) override;
    HRESULT SetVertexShader(DWORD Handle) override;
    HRESULT SetScissorRect(const RECT* pRect) override;

    HRESULT ReadBackBuffer(std::vector<BYTE>& pixels, UINT& width, UINT& height);
    HRESULT ReadWindow(std::vector<BYTE>& pixels, UINT& width, UINT& height);
    void Finish();
    // Makes the device's context current when another one is.
    void Activate();
    const GLFunctions& GL() const { return m_gl; }
    const D3DCAPS8& Caps() const { return m_caps; }
    // A texture going away must not stay bound.
    void Forget(Direct3DTexture8* texture);
    static UINT VertexSize(DWORD fvf);
    // Unit 0's binding was changed behind the state block's back.
    void TextureBindingChanged() { m_stagesDirty = true; }

private:
    ~Direct3DDevice8();

    // Front end: the state block with Direct3D's defaults.
    void SetDefaultState();
    void DestroyTargets();
    void PresentToWindow();
    // Copies the back buffer into the window's own, upside down and scaled,
    // or unscaled into hosted, a rectangle of its host's window.
    void BlitToWindow(const RECT* hosted, int& width, int& height);
    void ClearTargets(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil);
    // Whether the depth-stencil format the device was given has a stencil.
    bool FormatHasStencil() const;
    void DrawIndexed(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                     const void* indices, D3DFORMAT indexFormat, const void* vertices, UINT stride);

    // Executor: sends what changed to OpenGL.
    void ApplyInitialGLState();
    void FlushState();
    void ApplyTransforms();
    void ApplyLights();
    void ApplyMaterial();
    void ApplyStages();
    void ApplySampler(DWORD stage, Direct3DTexture8* texture);
    void ApplyBlendDepthStencilCull();
    // True when alpha blending would give back exactly what is drawn.
    bool DrawsOpaque(const BYTE* vertices, UINT stride, UINT diffuseOffset, UINT minIndex,
                     UINT vertexCount) const;

    IDirect3D8* m_parent;
    SDL_Window* m_window;
    HWND m_hostedWindow = nullptr;
    SDL_GLContext m_context;
    GLFunctions m_gl;
    D3DCAPS8 m_caps;
    D3DPRESENT_PARAMETERS m_parameters;
    UINT m_width = 0;
    UINT m_height = 0;
    GLuint m_framebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_depthBuffer = 0;
    bool m_inScene = false;
    // A stencil test has run, so the stencil bits may hold what draws rely on.
    bool m_stencilTested = false;

    // The Direct3D state block.
    std::array<DWORD, kRenderStates> m_renderStates{};
    std::array<std::array<DWORD, kStageStates>, kStages> m_stageStates{};
    std::array<Direct3DTexture8*, kStages> m_textures{};
    D3DMATRIX m_view{};
    D3DMATRIX m_projection{};
    D3DMATRIX m_world{};
    std::array<D3DMATRIX, kStages> m_textureMatrices{};
    D3DMATERIAL8 m_material{};
    std::array<D3DLIGHT8, kLights> m_lights{};
    std::array<bool, kLights> m_lightEnabled{};
    DWORD m_fvf = 0;
    RECT m_scissor{};
    std::vector<Direct3DTexture8*> m_liveTextures;

    // What changed since the last draw.
    bool m_transformsDirty = true;
    bool m_lightsDirty = true;
    bool m_materialDirty = true;
    bool m_stagesDirty = true;
    bool m_fixedDirty = true;
    // Last colour-material mode given to OpenGL (0 = off).
    GLenum m_colorMaterial = 0;
    bool m_colorMaterialKnown = false;
    // Texture-coordinate arrays enabled on units, per unit.
    std::array<bool, kStages> m_texCoordArrays{};
    std::array<bool, kStages> m_unitEnabled{};
};

} // namespace compat
