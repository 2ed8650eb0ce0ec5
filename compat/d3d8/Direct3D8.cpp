/*
 * Implements the Direct3D 8 entry object on top of SDL and OpenGL. Direct3DCreate8 starts SDL
 * video, checks the OpenGL driver through ProbeGL, and builds adapter models either from a control
 * description or from SDL's displays. Direct3D8 answers adapter, mode, format and caps queries
 * from those models, with caps limited by the probed GL limits. ProbeGL reads the driver once per
 * process and every query shares that result. CreateDevice checks its parameters, fills in a
 * default back buffer size and format, gets a GL context (reusing the probe's spare one when it
 * can) and passes it to a Direct3DDevice8.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "compat/d3d8/D3D8Local.h"
#include "compat/win32/DriverAllocations.h"
#include "compat/win32/HostedFrameLocal.h"
#include "compat/win32/WindowRecordLocal.h"

namespace compat
{
namespace
{

// Resolves a GL entry point by name through SDL and casts it to the member's function pointer
// type; returns false when SDL yields null, which leaves the entry null.
template <typename T>
bool LoadEntry(T& entry, const char* name)
{
    entry = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return entry != nullptr;
}

// These attributes only affect contexts created afterwards, so both ReadLimits and CreateDevice
// call this just before SDL_GL_CreateContext; profile mask 0 asks for no specific profile.
void RequestContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
}

// The probe's context, kept for the first device: making a second context
// costs about as much as the first.
SDL_GLContext g_spareContext = nullptr;

// Opens a hidden 16 x 16 OpenGL window and context only to read driver facts; if the window cannot
// be made, the default GLLimits is returned, and if the context cannot be made, only the window is
// cleaned up.
GLLimits ReadLimits()
{
    GLLimits limits;
    DriverAllocations driver;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
    {
        return limits;
    }
    RequestContextAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr)
    {
        GLFunctions functions;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        limits.version = version != nullptr ? version : "";
        limits.renderer = renderer != nullptr ? renderer : "";
        int major = 0;
        int minor = 0;
        if (version != nullptr)
        {
            // Parses the leading "major.minor" of the version string, so "3.1 Mesa" gives 3 and 1;
            // if parsing fails, both stay 0 and the driver is marked unavailable.
            std::sscanf(version, "%d.%d", &major, &minor);
        }
        // BGRA vertex colours are core from 3.2 and otherwise need one of the two extensions; a
        // 2.1 driver with neither extension fails here.
        const bool bgraColors = major >= 4 || (major == 3 && minor >= 2) ||
                                SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") ||
                                SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
        // Short-circuiting means functions.Load runs only when the version and BGRA tests already
        // pass; all three must hold for the adapter to be offered.
        limits.available =
            (major > 2 || (major == 2 && minor >= 1)) && bgraColors && functions.Load();
        limits.s3tc = SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc");
        limits.anisotropy = SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") ||
                            SDL_GL_ExtensionSupported("GL_ARB_texture_filter_anisotropic");
        GLint value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        limits.maxTextureSize = static_cast<DWORD>(value);
        value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &value);
        // Clamped to 1..kStages, so a driver that reports 0 still gives one unit and a larger
        // count never exceeds the stage table.
        limits.textureUnits = static_cast<DWORD>(std::clamp(value, 1, static_cast<int>(kStages)));
        if (limits.anisotropy)
        {
            GLfloat anisotropy = 1.0f;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
            // The float is truncated, so 16.0 becomes 16; without either anisotropy extension the
            // field keeps GLLimits' default.
            limits.maxAnisotropy = static_cast<DWORD>(anisotropy);
        }
        // Detaches the context before its window is destroyed, so a kept spare context is not left
        // current on a dead window.
        SDL_GL_MakeCurrent(window, nullptr);
        // Only a context from a usable driver is kept for the first device; otherwise it is
        // deleted here.
        if (limits.available)
        {
            g_spareContext = context;
        }
        else
        {
            SDL_GL_DeleteContext(context);
        }
    }
    SDL_DestroyWindow(window);
    return limits;
}

// The context for a device in `window`: the probe's, while it is unused and
// the window is one of ours (another program's window may have a pixel
// format the probe's context does not match), otherwise a new one.
SDL_GLContext DeviceContext(SDL_Window* window, bool ownWindow)
{
    if (ownWindow && g_spareContext != nullptr)
    {
        // Exchanging with null hands the spare out at most once; if it cannot be made current on
        // this window, it is deleted and a fresh context is created instead.
        SDL_GLContext spare = std::exchange(g_spareContext, nullptr);
        if (SDL_GL_MakeCurrent(window, spare) == 0)
        {
            return spare;
        }
        SDL_GL_DeleteContext(spare);
    }
    return SDL_GL_CreateContext(window);
}

D3DFORMAT FormatOfSdl(Uint32 format)
{
    // Only 16-bit modes map to R5G6B5; 24- and 32-bit modes, like any other depth, are reported as
    // X8R8G8B8.
    return SDL_BITSPERPIXEL(format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}

// When SDL has no real display (the offscreen driver reports 0 x 0), the
// adapter offers the usual modes of a 1024 x 768 desktop.
AdapterModel DefaultAdapter()
{
    AdapterModel model;
    model.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    {
        for (auto size : {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}})
        {
            model.modes.push_back({size.first, size.second, 60, format});
        }
    }
    return model;
}

// Builds one adapter per display with a positive desktop size and skips displays whose query
// fails. Modes with non-positive sizes are dropped, and a display left with no modes gets its
// desktop mode as its only mode. If no display qualifies, the single DefaultAdapter is used.
std::vector<AdapterModel> AdaptersFromSdl()
{
    std::vector<AdapterModel> adapters;
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display)
    {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(display, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0)
        {
            continue;
        }
        AdapterModel model;
        model.desktop = {static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
                         static_cast<UINT>(desktop.refresh_rate), FormatOfSdl(desktop.format)};
        const int count = SDL_GetNumDisplayModes(display);
        for (int index = 0; index < count; ++index)
        {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, index, &mode) == 0 && mode.w > 0 && mode.h > 0)
            {
                model.modes.push_back({static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                                       static_cast<UINT>(mode.refresh_rate),
                                       FormatOfSdl(mode.format)});
            }
        }
        if (model.modes.empty())
        {
            model.modes.push_back(model.desktop);
        }
        adapters.push_back(model);
    }
    if (adapters.empty())
    {
        adapters.push_back(DefaultAdapter());
    }
    return adapters;
}

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

} // namespace

// Uses &= instead of && so that every one of the 16 entries is tried even after a failure; the
// result is true only when all of them resolved.
bool GLFunctions::Load()
{
    bool ok = true;
    ok &= LoadEntry(ActiveTexture, "glActiveTexture");
    ok &= LoadEntry(ClientActiveTexture, "glClientActiveTexture");
    ok &= LoadEntry(DrawRangeElements, "glDrawRangeElements");
    ok &= LoadEntry(CompressedTexImage2D, "glCompressedTexImage2D");
    ok &= LoadEntry(CompressedTexSubImage2D, "glCompressedTexSubImage2D");
    ok &= LoadEntry(GenFramebuffers, "glGenFramebuffers");
    ok &= LoadEntry(DeleteFramebuffers, "glDeleteFramebuffers");
    ok &= LoadEntry(BindFramebuffer, "glBindFramebuffer");
    ok &= LoadEntry(FramebufferTexture2D, "glFramebufferTexture2D");
    ok &= LoadEntry(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok &= LoadEntry(CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok &= LoadEntry(GenRenderbuffers, "glGenRenderbuffers");
    ok &= LoadEntry(DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= LoadEntry(BindRenderbuffer, "glBindRenderbuffer");
    ok &= LoadEntry(RenderbufferStorage, "glRenderbufferStorage");
    ok &= LoadEntry(BlitFramebuffer, "glBlitFramebuffer");
    return ok;
}

const GLLimits& ProbeGL()
{
    // The video subsystem, and with it the OpenGL driver, stays loaded from
    // here on: unloading Mesa's driver orphans its allocations.
    static const bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // As a function-local static, ReadLimits runs at most once, on the first call; if video init
    // failed, the default limits are returned on every call.
    static const GLLimits limits = loaded ? ReadLimits() : GLLimits{};
    return limits;
}

Direct3D8::Direct3D8(std::vector<AdapterModel> adapters) : m_adapters(std::move(adapters)) {}

Direct3D8::~Direct3D8()
{
    // Balances the SDL_InitSubSystem in Direct3DCreate8; ProbeGL's own init is never undone, so
    // video stays loaded.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Only HAL devices are accepted; any other device type makes every check below return
// D3DERR_INVALIDCALL.
bool Direct3D8::ValidAdapter(UINT adapter, D3DDEVTYPE type) const
{
    return adapter < m_adapters.size() && type == D3DDEVTYPE_HAL;
}

UINT Direct3D8::GetAdapterCount()
{
    return static_cast<UINT>(m_adapters.size());
}

HRESULT Direct3D8::GetAdapterIdentifier(UINT Adapter, DWORD, D3DADAPTER_IDENTIFIER8* pIdentifier)
{
    if (Adapter >= m_adapters.size() || pIdentifier == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    // Zeroing first leaves the identifier fields this method does not set as zero; snprintf
    // truncates to each field's size and always terminates it. The flags argument is ignored.
    std::memset(pIdentifier, 0, sizeof(*pIdentifier));
    const GLLimits& limits = ProbeGL();
    std::snprintf(pIdentifier->Driver, sizeof(pIdentifier->Driver), "OpenGL %s",
                  limits.version.c_str());
    std::snprintf(pIdentifier->Description, sizeof(pIdentifier->Description), "%s",
                  limits.renderer.c_str());
    return D3D_OK;
}

UINT Direct3D8::GetAdapterModeCount(UINT Adapter)
{
    // An out-of-range adapter reports zero modes instead of an error.
    return Adapter < m_adapters.size() ? static_cast<UINT>(m_adapters[Adapter].modes.size()) : 0;
}

HRESULT Direct3D8::EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode)
{
    if (Adapter >= m_adapters.size() || pMode == nullptr ||
        Mode >= m_adapters[Adapter].modes.size())
    {
        return D3DERR_INVALIDCALL;
    }
    *pMode = m_adapters[Adapter].modes[Mode];
    return D3D_OK;
}

HRESULT Direct3D8::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    if (Adapter >= m_adapters.size() || pMode == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    *pMode = m_adapters[Adapter].desktop;
    return D3D_OK;
}

HRESULT Direct3D8::CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                   D3DFORMAT BackBufferFormat, BOOL)
{
    if (!ValidAdapter(Adapter, CheckType))
    {
        return D3DERR_INVALIDCALL;
    }
    const std::vector<D3DFORMAT>& allowed = m_adapters[Adapter].description.displayFormats;
    // With no display formats in the description, X8R8G8B8 and R5G6B5 are accepted. The back
    // buffer must match the display format, except that an X8R8G8B8 display also accepts A8R8G8B8;
    // for example, display R5G6B5 with back buffer X8R8G8B8 gives D3DERR_NOTAVAILABLE. The
    // windowed flag is ignored.
    const bool usable = allowed.empty()
                            ? (DisplayFormat == D3DFMT_X8R8G8B8 || DisplayFormat == D3DFMT_R5G6B5)
                            : Contains(allowed, DisplayFormat);
    const bool backBufferMatches =
        BackBufferFormat == DisplayFormat ||
        (DisplayFormat == D3DFMT_X8R8G8B8 && BackBufferFormat == D3DFMT_A8R8G8B8);
    return usable && backBufferMatches ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT, DWORD Usage,
                                     D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    if (!ValidAdapter(Adapter, DeviceType))
    {
        return D3DERR_INVALIDCALL;
    }
    const D3D8DisplayDescription& description = m_adapters[Adapter].description;
    // Depth-stencil surface queries are passed on to CheckDepthStencilMatch, which ignores the
    // adapter and render target formats.
    if (Usage == D3DUSAGE_DEPTHSTENCIL && RType == D3DRTYPE_SURFACE)
    {
        return CheckDepthStencilMatch(Adapter, DeviceType, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN,
                                      CheckFormat);
    }
    // Only plain textures with usage 0 can succeed; DXT formats also need S3TC from the probe, and
    // a non-empty description list narrows the set further. Every other usage or resource type
    // returns D3DERR_NOTAVAILABLE.
    if (Usage == 0 && RType == D3DRTYPE_TEXTURE)
    {
        const bool creatable = CheckFormat == D3DFMT_A8R8G8B8 || CheckFormat == D3DFMT_X8R8G8B8 ||
                               (IsDxtFormat(CheckFormat) && ProbeGL().s3tc);
        const bool allowed =
            description.textureFormats.empty() || Contains(description.textureFormats, CheckFormat);
        return creatable && allowed ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT, D3DFORMAT,
                                          D3DFORMAT DepthStencilFormat)
{
    if (!ValidAdapter(Adapter, DeviceType))
    {
        return D3DERR_INVALIDCALL;
    }
    // Every depth format is kept in a 24-bit depth, 8-bit stencil buffer; the
    // formats offered are those whose precision that buffer honours.
    const std::vector<D3DFORMAT>& allowed = m_adapters[Adapter].description.depthFormats;
    // With an empty description list, the formats offered are D16, D24X8 and D24S8; a non-empty
    // list replaces these three outright.
    const bool usable =
        allowed.empty() ? (DepthStencilFormat == D3DFMT_D16 || DepthStencilFormat == D3DFMT_D24X8 ||
                           DepthStencilFormat == D3DFMT_D24S8)
                        : Contains(allowed, DepthStencilFormat);
    return usable ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps)
{
    if (!ValidAdapter(Adapter, DeviceType) || pCaps == nullptr)
    {
        return D3DERR_INVALIDCALL;
    }
    const D3D8DisplayDescription& description = m_adapters[Adapter].description;
    const GLLimits& limits = ProbeGL();
    std::memset(pCaps, 0, sizeof(*pCaps));
    pCaps->DeviceType = DeviceType;
    pCaps->AdapterOrdinal = Adapter;
    pCaps->Caps2 = description.caps2;
    pCaps->PresentationIntervals = description.presentationIntervals;
    pCaps->DevCaps = description.devCaps;
    pCaps->PrimitiveMiscCaps = description.primitiveMiscCaps;
    // A description limit of 0 means it sets no limit of its own; a nonzero one is capped by GL,
    // so 4096 with a GL maximum of 2048 gives 2048. The same rule applies to anisotropy and
    // texture units.
    pCaps->MaxTextureWidth = description.maxTextureWidth != 0
                                 ? std::min(description.maxTextureWidth, limits.maxTextureSize)
                                 : limits.maxTextureSize;
    pCaps->MaxTextureHeight = description.maxTextureHeight != 0
                                  ? std::min(description.maxTextureHeight, limits.maxTextureSize)
                                  : limits.maxTextureSize;
    pCaps->MaxAnisotropy = description.maxAnisotropy != 0
                               ? std::min(description.maxAnisotropy, limits.maxAnisotropy)
                               : limits.maxAnisotropy;
    pCaps->MaxSimultaneousTextures = description.textureUnits != 0
                                         ? std::min(description.textureUnits, limits.textureUnits)
                                         : limits.textureUnits;
    // Each blend stage is backed by one texture unit, so the two counts are equal.
    pCaps->MaxTextureBlendStages = pCaps->MaxSimultaneousTextures;
    pCaps->MaxActiveLights = kLights;
    // 0xFFFFFF is 16777215 primitives and indices.
    pCaps->MaxPrimitiveCount = 0xFFFFFF;
    pCaps->MaxVertexIndex = 0xFFFFFF;
    return D3D_OK;
}

HRESULT Direct3D8::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                IDirect3DDevice8** ppReturnedDeviceInterface)
{
    // Clearing the output first means the caller sees null on every failure path below.
    if (ppReturnedDeviceInterface != nullptr)
    {
        *ppReturnedDeviceInterface = nullptr;
    }
    const DWORD processing =
        BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one vertex processing flag must be set; none, or SOFTWARE together with HARDWARE, is
    // an invalid call.
    const bool oneProcessing = processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
                               processing == D3DCREATE_HARDWARE_VERTEXPROCESSING ||
                               processing == D3DCREATE_MIXED_VERTEXPROCESSING;
    if (!ValidAdapter(Adapter, DeviceType) || pPresentationParameters == nullptr ||
        ppReturnedDeviceInterface == nullptr || !oneProcessing)
    {
        return D3DERR_INVALIDCALL;
    }
    if (Recording())
    {
        Record("CreateDevice(" + std::to_string(Adapter) + ", " + std::to_string(BehaviorFlags) +
               ", " + std::to_string(pPresentationParameters->Windowed) + ")");
    }
    HRESULT injected = D3D_OK;
    // When TakeFailure reports a failure for this call, its HRESULT is returned unchanged, before
    // any window or context work.
    if (TakeFailure(D3D8Call::CreateDevice, injected))
    {
        return injected;
    }
    D3DPRESENT_PARAMETERS& parameters = *pPresentationParameters;
    // The device window takes precedence; the focus window is used only when hDeviceWindow is
    // null.
    HWND windowHandle =
        parameters.hDeviceWindow != nullptr ? parameters.hDeviceWindow : hFocusWindow;
    SDL_Window* window = SdlWindowOf(windowHandle);
    // The window must be an SDL OpenGL window; at most one back buffer is allowed, and the swap
    // effect must lie between DISCARD and COPY.
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0 ||
        parameters.BackBufferCount > 1 || parameters.SwapEffect < D3DSWAPEFFECT_DISCARD ||
        parameters.SwapEffect > D3DSWAPEFFECT_COPY)
    {
        return D3DERR_INVALIDCALL;
    }
    if (!ProbeGL().available)
    {
        return D3DERR_NOTAVAILABLE;
    }
    // Held until the device has its targets: the context is made in the
    // host's window.
    const HostedFrame frame(windowHandle);
    const bool isHosted = frame.Held();
    const RECT& hosted = frame.Rect();
    // A zero width or height is replaced by the hosted frame's size, or by the drawable size when
    // not hosted, and then clamped to at least 1, so a 0 x 0 drawable gives 1 x 1. The result is
    // written back into the caller's parameters.
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0)
    {
        int width = hosted.right - hosted.left;
        int height = hosted.bottom - hosted.top;
        if (!isHosted)
        {
            SDL_GL_GetDrawableSize(window, &width, &height);
        }
        parameters.BackBufferWidth = static_cast<UINT>(std::max(width, 1));
        parameters.BackBufferHeight = static_cast<UINT>(std::max(height, 1));
    }
    // An unknown format takes the adapter's desktop format.
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN)
    {
        parameters.BackBufferFormat = m_adapters[Adapter].desktop.Format;
    }
    // A count of 0 or 1 both become 1, the only buffer count the device supports.
    parameters.BackBufferCount = 1;

    RequestContextAttributes();
    DriverAllocations driver;
    // The probe's spare context is only offered for windows that are neither foreign nor drawing
    // into a host.
    SDL_GLContext context =
        DeviceContext(window, !windowHandle->foreign && !windowHandle->drawsInHost);
    if (context == nullptr)
    {
        return D3DERR_NOTAVAILABLE;
    }
    GLFunctions functions;
    // The new context must be current before the GL functions are loaded for it; on failure the
    // context is deleted because no device owns it yet.
    if (SDL_GL_MakeCurrent(window, context) != 0 || !functions.Load())
    {
        SDL_GL_DeleteContext(context);
        return D3DERR_NOTAVAILABLE;
    }
    D3DCAPS8 caps{};
    // This cannot fail here, because the adapter, device type and caps pointer were already
    // checked.
    GetDeviceCaps(Adapter, DeviceType, &caps);
    auto* device = new Direct3DDevice8(this, window, context, functions, caps, parameters);
    if (isHosted)
    {
        device->SetHostedWindow(windowHandle);
    }
    // After construction the device owns the context, so on failure it is released through its
    // reference count rather than cleaned up here.
    if (!device->CreateTargets())
    {
        device->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *ppReturnedDeviceInterface = device;
    return D3D_OK;
}

} // namespace compat

// Returns null on an SDK version mismatch, an injected failure, failed video init or an unusable
// GL driver; in the last case the video init is undone. Otherwise the video init is balanced by
// the Direct3D8 destructor.
IDirect3D8* Direct3DCreate8(UINT SDKVersion)
{
    using namespace compat;
    HRESULT ignored = D3D_OK;
    if (SDKVersion != D3D_SDK_VERSION || TakeFailure(D3D8Call::Create, ignored))
    {
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return nullptr;
    }
    if (!ProbeGL().available)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::vector<AdapterModel> adapters;
    // A control description yields adapterCount identical adapters that all share its desktop,
    // modes and limits, and a count of 0 yields no adapters at all; without a description, the
    // adapters come from SDL's displays.
    if (Control().hasDescription)
    {
        const D3D8DisplayDescription& description = Control().description;
        for (UINT index = 0; index < description.adapterCount; ++index)
        {
            AdapterModel model;
            model.desktop = description.desktop;
            model.modes = description.modes;
            model.description = description;
            adapters.push_back(model);
        }
    }
    else
    {
        adapters = AdaptersFromSdl();
    }
    return new Direct3D8(std::move(adapters));
}
