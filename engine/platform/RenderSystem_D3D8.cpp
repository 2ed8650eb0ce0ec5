/*
 * Implements the render system on Direct3D 8. The constructor creates the Direct3D object, lists
 * every adapter's modes into a device list, picks a video mode from the settings and creates the
 * device, and any failure in these steps ends in Fail. Each frame, Update polls the device's
 * cooperative level and raises reset requests. Reset then rebuilds the list, picks the mode again
 * and resets the device, retrying on a timer and minimizing the window once the retries are used
 * up. Scene, present and state-update methods do nothing while m_ready is false and log failures
 * through CheckResult; a failed scene or present call clears m_ready. Resource creation and device
 * texture and buffer data go through the D3D8Resources object registered with SetResources.
 */
#include "engine/platform/RenderSystem_D3D8.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "compat/d3d8/DxErr8.h"
#include "compat/win32/Win32Input.h"
#include "compat/win32/Win32Time.h"
#include "compat/win32/Win32Window.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/Window.h"

namespace ZephraEngine
{
namespace
{

// Reset gives up after this many failed attempts and minimizes the window. Update keeps asking for
// resets of a usable but unready device only while m_resetAttempts stays below this count.
constexpr std::uint32_t kResetRetries = 15;
// Milliseconds between reset attempts, added to GetTickCount to set m_nextResetTime in Reset.
constexpr std::uint32_t kResetDelay = 3000;

// Messages are dropped when no message manager exists, so logging is possible before it is created
// and after it is gone.
void Log(const std::wstring& text, std::int32_t level = MESSAGE_INFORMATION)
{
    if (MessageManager::instance != nullptr)
    {
        MessageManager::instance->Write(text, level);
    }
}

// Maps a display format to the depth the mode tables use. The three 8-bit-per-channel formats
// count as 32, D3DFMT_R8G8B8 included though it stores 24 bits, and every other format counts as
// 16.
std::uint32_t BitsOf(D3DFORMAT format)
{
    return format == D3DFMT_R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? 32
                                                                                             : 16;
}

// Formats a mode for the log; for example 800, 600 and 32 give "800x600x32".
std::wstring ModeText(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    return NarrowToWide(UIntToString(width) + "x" + UIntToString(height) + "x" +
                        UIntToString(bits));
}

// Dereferences the global config without a check, so Config::instance must be set before any
// method here that reads settings.
Config& Settings()
{
    return *Config::instance;
}

// Copies the engine matrix's 16 floats in storage order with no transpose. UpdateWorldMatrix
// builds its matrix element by element instead.
D3DMATRIX ToDevice(const Matrix4& matrix)
{
    D3DMATRIX result{};
    // Copies sizeof(matrix.m) bytes, so Matrix4::m must hold 16 floats laid out like D3DMATRIX::m.
    std::memcpy(&result.m[0][0], matrix.m, sizeof(matrix.m));
    return result;
}

} // namespace

// Each step either succeeds or calls Fail, which releases what exists and throws, so a constructed
// object always holds a device.
RenderSystem_D3D8::RenderSystem_D3D8(bool stencilWanted, bool freeWindowSize)
    : RenderSystem(stencilWanted, freeWindowSize)
{
    Log(L"\nInitialization of Direct3D subsystem...");
    m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (m_d3d == nullptr)
    {
        Fail(L"RenderSystem_D3D8: Failed to initialize Direct3D");
    }
    if (!BuildDeviceList())
    {
        Fail(L"RenderSystem_D3D8: Failed to find any compatible Direct3D devices");
    }
    if (!CreateDevice())
    {
        Fail(L"RenderSystem_D3D8: Failed to create Direct3D device");
    }
    ResetStateCache();
    Log(L" ");
}

// Destroys the resource classes first, then releases the device, then the Direct3D object that
// created it.
RenderSystem_D3D8::~RenderSystem_D3D8()
{
    Log(L"\nDirect3D Subsystem destroying:");
    m_resources.reset();
    if (m_device != nullptr)
    {
        Log(L"...Releasing device...");
        m_device->Release();
        m_device = nullptr;
    }
    if (m_d3d != nullptr)
    {
        Log(L"...Releasing interface...");
        m_d3d->Release();
        m_d3d = nullptr;
    }
}

// Releases the device and the Direct3D object, reports through Abort when a message manager
// exists, then throws FatalError, so code after a Fail call runs only on success.
void RenderSystem_D3D8::Fail(const std::wstring& message)
{
    if (m_device != nullptr)
    {
        m_device->Release();
        m_device = nullptr;
    }
    if (m_d3d != nullptr)
    {
        m_d3d->Release();
        m_d3d = nullptr;
    }
    if (MessageManager::instance != nullptr)
    {
        MessageManager::instance->Abort(message);
    }
    throw FatalError(message);
}

// Takes ownership of the resource classes. Until this is called the Create methods throw through
// Resources, while drawing, texture binding and screenshots quietly skip their work.
void RenderSystem_D3D8::SetResources(std::unique_ptr<D3D8Resources> resources)
{
    m_resources = std::move(resources);
}

// Throws Error instead of returning null, so the Create methods never call into a missing factory.
D3D8Resources& RenderSystem_D3D8::Resources() const
{
    if (m_resources == nullptr)
    {
        throw Error(L"RenderSystem_D3D8: no resource classes were registered");
    }
    return *m_resources;
}

// A negative HRESULT is a failure: it logs the method name and the DirectX error string at error
// level and returns false. Zero and positive success codes return true without logging.
bool RenderSystem_D3D8::CheckResult(const char* method, HRESULT result)
{
    if (result >= 0)
        return true;
    Log(L"Direct3D Subsystem (" + NarrowToWide(method) + L"): " +
            NarrowToWide(DXGetErrorString8(result)),
        MESSAGE_ERROR);
    return false;
}

// BuildDeviceList fills the lists only with AdapterInfo_D3D8, DeviceInfo_D3D8 and ModeInfo_D3D8
// objects, which the static downcasts here and in the next two accessors rely on.
AdapterInfo_D3D8* RenderSystem_D3D8::CurrentAdapter() const
{
    return static_cast<AdapterInfo_D3D8*>(m_currentAdapter);
}

DeviceInfo_D3D8* RenderSystem_D3D8::CurrentDevice() const
{
    return static_cast<DeviceInfo_D3D8*>(GetCurrentDevice());
}

ModeInfo_D3D8* RenderSystem_D3D8::CurrentMode() const
{
    return static_cast<ModeInfo_D3D8*>(GetCurrentMode());
}

// Null when no window exists. This handle is the device window for CreateDevice and
// BuildPresentParameters.
HWND RenderSystem_D3D8::WindowHandle() const
{
    return Window::instance != nullptr ? Window::instance->GetHandle() : nullptr;
}

// A window with a parent counts as embedded. BuildPresentParameters then forces windowed mode at
// the client size, and ChooseVideoMode never marks the device full screen.
bool RenderSystem_D3D8::IsChildWindow() const
{
    HWND handle = WindowHandle();
    return handle != nullptr && GetParent(handle) != nullptr;
}

bool RenderSystem_D3D8::IsSuspended() const
{
    return Window::instance != nullptr && Window::instance->IsSuspended();
}

void RenderSystem_D3D8::RestoreWindow()
{
    if (Window::instance != nullptr)
    {
        Window::instance->Restore();
    }
}

// Rebuilds the adapter list from scratch. For each adapter it gathers distinct display modes and
// the formats they use, then describes a HAL device, with a stencil buffer if one is wanted and
// without one if that yields no modes. Adapters that end with a device are kept. It then selects
// the first device able to render windowed and returns false when none can.
bool RenderSystem_D3D8::BuildDeviceList()
{
    // The old list and selection are cleared first, since Reset calls this again on a running
    // system.
    m_currentAdapter = nullptr;
    m_adapters.clear();
    m_stencilAvailable = false;
    Log(L"...Level device list...");
    const UINT adapterCount = m_d3d->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < adapterCount; ++ordinal)
    {
        auto adapter = std::make_unique<AdapterInfo_D3D8>();
        adapter->ordinal = ordinal;
        m_d3d->GetAdapterIdentifier(ordinal, D3DENUM_NO_WHQL_LEVEL, &adapter->identifier);
        m_d3d->GetAdapterDisplayMode(ordinal, &adapter->desktopMode);

        // The desktop format always comes first, so records.front() below describes the format the
        // desktop runs in, which canRenderWindowed tests.
        std::vector<D3DFORMAT> formats = {adapter->desktopMode.Format};
        struct RequiredSize
        {
            UINT width;
            UINT height;
            bool found;
        };
        // These three sizes are always offered. Any size not seen among the adapter's modes is
        // added below once for each collected format.
        RequiredSize required[] = {{640, 480, false}, {800, 600, false}, {1024, 768, false}};
        std::vector<D3DDISPLAYMODE> modes;
        const UINT modeCount = m_d3d->GetAdapterModeCount(ordinal);
        for (UINT index = 0; index < modeCount; ++index)
        {
            D3DDISPLAYMODE mode{};
            // Modes that fail to list or are smaller than 640x400 are skipped. A required size is
            // marked found even when the mode turns out to duplicate one already kept.
            if (m_d3d->EnumAdapterModes(ordinal, index, &mode) < 0 || mode.Width < 640 ||
                mode.Height < 400)
            {
                continue;
            }
            for (RequiredSize& size : required)
            {
                if (size.width == mode.Width && size.height == mode.Height)
                {
                    size.found = true;
                }
            }
            // Modes differing only in refresh rate count as duplicates, and only the first listed
            // is kept. For example, 1024x768 at 60 Hz and at 85 Hz in one format give a single
            // entry.
            const bool known = std::any_of(modes.begin(), modes.end(),
                                           [&](const D3DDISPLAYMODE& other)
                                           {
                                               return other.Width == mode.Width &&
                                                      other.Height == mode.Height &&
                                                      other.Format == mode.Format;
                                           });
            if (known)
            {
                continue;
            }
            modes.push_back(mode);
            // formats collects each distinct format in first-seen order, after the desktop format.
            if (std::find(formats.begin(), formats.end(), mode.Format) == formats.end())
            {
                formats.push_back(mode.Format);
            }
        }
        for (const RequiredSize& size : required)
        {
            if (!size.found)
            {
                for (D3DFORMAT format : formats)
                {
                    // Aggregate order is Width, Height, RefreshRate, Format, so these added modes
                    // have a refresh rate of 0.
                    modes.push_back({size.width, size.height, 0, format});
                }
            }
        }
        // Groups modes by format value, then orders them by width and height from largest to
        // smallest, then by refresh rate from highest down. The sort is stable, so equal keys keep
        // their listed order. ChooseVideoMode's last fallback, modes.front(), is therefore the
        // largest mode of the lowest-valued usable format.
        std::stable_sort(modes.begin(), modes.end(),
                         [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
                         {
                             if (a.Format != b.Format)
                             {
                                 return a.Format < b.Format;
                             }
                             if (a.Width != b.Width)
                             {
                                 return a.Width > b.Width;
                             }
                             if (a.Height != b.Height)
                             {
                                 return a.Height > b.Height;
                             }
                             return a.RefreshRate > b.RefreshRate;
                         });

        // The first pass asks for a stencil buffer when the caller wanted one. If that gives no
        // usable mode the loop runs once more without a stencil and stops after that second pass.
        bool stencil = m_stencilWanted;
        while (true)
        {
            auto device = std::make_unique<DeviceInfo_D3D8>();
            device->deviceType = D3DDEVTYPE_HAL;
            CheckResult("RenderSystem_D3D8::BuildDeviceList",
                        m_d3d->GetDeviceCaps(ordinal, D3DDEVTYPE_HAL, &device->caps));
            // FindDepthStencilFormat reads these two members, so they are set before the format
            // checks below.
            m_minDepthBits = 16;
            m_minStencilBits = stencil ? 1 : 0;
            struct FormatRecord
            {
                D3DFORMAT format;
                bool usable;
                DWORD vertexProcessing;
                D3DFORMAT depthStencil;
            };
            std::vector<FormatRecord> records;
            const DWORD devCaps = device->caps.DevCaps;
            // Hardware transform and lighting selects hardware vertex processing, adding a pure
            // device when the caps allow it. The same flags go to every format of this device.
            DWORD vertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
            if ((devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0)
            {
                vertexProcessing = (devCaps & D3DDEVCAPS_PUREDEVICE) != 0
                                       ? D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE
                                       : D3DCREATE_HARDWARE_VERTEXPROCESSING;
            }
            for (D3DFORMAT format : formats)
            {
                FormatRecord record{format, false, vertexProcessing, D3DFMT_UNKNOWN};
                // A format is usable when the HAL accepts it as both the full-screen display and
                // the back-buffer format, and a depth-stencil format meeting the current minimums
                // exists for it.
                record.usable =
                    m_d3d->CheckDeviceType(ordinal, D3DDEVTYPE_HAL, format, format, FALSE) >= 0 &&
                    FindDepthStencilFormat(ordinal, D3DDEVTYPE_HAL, format, record.depthStencil);
                records.push_back(record);
            }
            // Adds one ModeInfo for each kept display mode whose format is usable, carrying that
            // format's vertex processing and depth-stencil format, in the sorted order.
            for (const D3DDISPLAYMODE& mode : modes)
            {
                for (const FormatRecord& record : records)
                {
                    if (record.usable && record.format == mode.Format)
                    {
                        auto info = std::make_unique<ModeInfo_D3D8>();
                        info->width = mode.Width;
                        info->height = mode.Height;
                        info->bitsPerPixel = BitsOf(mode.Format);
                        info->format = mode.Format;
                        info->vertexProcessing = record.vertexProcessing;
                        info->depthStencilFormat = record.depthStencil;
                        device->modes.push_back(std::move(info));
                    }
                }
            }
            // Windowed rendering needs the desktop format, which records.front() holds, to be
            // usable, and the caps must allow rendering to a window.
            device->canRenderWindowed = !records.empty() && records.front().usable &&
                                        (device->caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;
            // A device with at least one mode is kept and ends the loop. m_stencilAvailable is set
            // only when that device came from the stencil pass and is not cleared between
            // adapters, so one adapter with a stencil buffer is enough to set it.
            if (!device->modes.empty())
            {
                adapter->devices.push_back(std::move(device));
                if (stencil)
                {
                    m_stencilAvailable = true;
                }
                break;
            }
            // No modes: stop if this was already the pass without stencil, otherwise retry without
            // it.
            if (!stencil)
            {
                break;
            }
            stencil = false;
        }
        // Adapters with no usable device are dropped, so positions in m_adapters can differ from
        // ordinals; each adapter keeps its own ordinal for CreateDevice.
        if (!adapter->devices.empty())
        {
            m_adapters.push_back(std::move(adapter));
        }
    }
    // Selects the first adapter, in listed order, whose device can render windowed, even when full
    // screen is wanted.
    for (const auto& adapter : m_adapters)
    {
        for (const auto& device : adapter->devices)
        {
            if (static_cast<DeviceInfo_D3D8*>(device.get())->canRenderWindowed)
            {
                m_currentAdapter = adapter.get();
                adapter->chosenDevice = device.get();
                return true;
            }
        }
    }
    return false;
}

// Tries the depth-stencil formats in a fixed order and takes the first one the adapter accepts as
// a depth-stencil surface that also matches adapterFormat as render target. False leaves
// depthStencilFormat unchanged. With minimums 16 and 0, every format except D15S1 is allowed,
// because 16 > 15. With 16 and 1, only D24S8 and D24X4S4 are allowed.
bool RenderSystem_D3D8::FindDepthStencilFormat(UINT adapter, D3DDEVTYPE deviceType,
                                               D3DFORMAT adapterFormat,
                                               D3DFORMAT& depthStencilFormat) const
{
    const std::uint32_t depth = m_minDepthBits;
    const std::uint32_t stencil = m_minStencilBits;
    struct Candidate
    {
        bool allowed;
        D3DFORMAT format;
    };
    const Candidate candidates[] = {
        {depth <= 16 && stencil == 0, D3DFMT_D16},     {depth <= 15 && stencil <= 1, D3DFMT_D15S1},
        {depth <= 24 && stencil == 0, D3DFMT_D24X8},   {depth <= 24 && stencil <= 8, D3DFMT_D24S8},
        {depth <= 24 && stencil <= 4, D3DFMT_D24X4S4}, {depth <= 32 && stencil == 0, D3DFMT_D32},
    };
    for (const Candidate& candidate : candidates)
    {
        if (candidate.allowed &&
            m_d3d->CheckDeviceFormat(adapter, deviceType, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, candidate.format) >= 0 &&
            m_d3d->CheckDepthStencilMatch(adapter, deviceType, adapterFormat, adapterFormat,
                                          candidate.format) >= 0)
        {
            depthStencilFormat = candidate.format;
            return true;
        }
    }
    return false;
}

// Sets the current device's chosenMode from the "v_mode" and full-screen settings and returns
// true. When nothing matches, it rewrites "v_mode" first to its default and then to 640x480x16 and
// searches again. Returns false when no adapter or device is selected, when even 640x480x16
// matches nothing, or when the setting cannot be changed.
bool RenderSystem_D3D8::ChooseVideoMode()
{
    AdapterInfo_D3D8* adapter = CurrentAdapter();
    DeviceInfo_D3D8* device = CurrentDevice();
    if (adapter == nullptr || device == nullptr)
    {
        return false;
    }
    const D3DDISPLAYMODE& desktop = adapter->desktopMode;
    // The search starts again after a fallback; a setting that cannot change
    // (a locked "v_mode") would otherwise make it endless, so it is bounded.
    for (int pass = 0; pass < 3; ++pass)
    {
        RECT workArea{};
        // The work area excludes the taskbar. A windowed mode must fit inside it together with the
        // caption height and a 50-pixel margin.
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        const std::uint32_t workWidth = static_cast<std::uint32_t>(workArea.right - workArea.left);
        const std::uint32_t workHeight = static_cast<std::uint32_t>(workArea.bottom - workArea.top);
        const std::string videoMode = LowerCase(Settings().GetValue("v_mode"));
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t bits = 0;
        // "desktop" forces full screen on in the settings; any other value goes to ParseVideoMode
        // for width, height and bits.
        if (videoMode == "desktop")
        {
            Settings().SetValue("v_fullscreen", "1");
        }
        else
        {
            ParseVideoMode(videoMode, &width, &height, &bits);
        }
        const bool fullScreen = Settings().IsFullScreen();
        // Full screen always runs at the desktop's size and depth, whatever size "v_mode" names.
        if (videoMode == "desktop" || fullScreen)
        {
            width = desktop.Width;
            height = desktop.Height;
            bits = BitsOf(desktop.Format);
        }
        const std::uint32_t caption = static_cast<std::uint32_t>(GetSystemMetrics(SM_CYCAPTION));

        ModeInfo* chosen = nullptr;
        // A windowed size too big for the work area is replaced unless the window size is free.
        // For example, with a 1280x984 work area and a 24-pixel caption, 1024x768 fits because 768
        // + 24 + 50 = 842 < 984, while 1280x1024 does not, since 1280 is not below 1280.
        if (!fullScreen && !m_freeWindowSize &&
            (width >= workWidth || height + caption + 50 >= workHeight))
        {
            ModeInfo* mode1024 = nullptr;
            ModeInfo* mode800 = nullptr;
            ModeInfo* mode640 = nullptr;
            ModeInfo* desktopSize = nullptr;
            // Among modes of the wanted depth, keeps the last 4:3 mode that fits for each of
            // 1024x768, 800x600 and 640x480. It also keeps the desktop-sized mode whether or not
            // it fits; that mode goes to desktopSize even when it is one of the three sizes.
            for (const auto& mode : device->modes)
            {
                if (mode->bitsPerPixel != bits)
                {
                    continue;
                }
                const bool isDesktop =
                    mode->width == desktop.Width && mode->height == desktop.Height;
                const bool fits = mode->width % 4 == 0 && mode->height % 3 == 0 &&
                                  mode->width / 4 == mode->height / 3 && mode->width < workWidth &&
                                  mode->height + caption + 50 < workHeight;
                if (!isDesktop && !fits)
                {
                    continue;
                }
                if (isDesktop)
                {
                    desktopSize = mode.get();
                }
                else if (mode->width == 1024 && mode->height == 768)
                {
                    mode1024 = mode.get();
                }
                else if (mode->width == 800 && mode->height == 600)
                {
                    mode800 = mode.get();
                }
                else if (mode->width == 640 && mode->height == 480)
                {
                    mode640 = mode.get();
                }
            }
            // Preference runs from 1024x768 down to 640x480, then the desktop size, then the
            // device's first mode of any depth. The log line still shows the wanted depth.
            chosen = mode1024 != nullptr  ? mode1024
                     : mode800 != nullptr ? mode800
                     : mode640 != nullptr ? mode640
                     : desktopSize != nullptr
                         ? desktopSize
                         : (device->modes.empty() ? nullptr : device->modes.front().get());
            if (chosen != nullptr)
            {
                Log(ModeText(chosen->width, chosen->height, bits));
            }
        }
        else
        {
            // Otherwise the first mode with the exact width, height and depth is taken; of two
            // formats with the same depth, the one sorted first wins.
            for (const auto& mode : device->modes)
            {
                if (mode->width == width && mode->height == height && mode->bitsPerPixel == bits)
                {
                    chosen = mode.get();
                    Log(ModeText(width, height, bits));
                    break;
                }
            }
        }
        if (chosen != nullptr)
        {
            device->chosenMode = chosen;
            // Full screen is recorded only when the setting asks for it and the window has no
            // parent.
            device->fullScreen = Settings().IsFullScreen() && !IsChildWindow();
            return true;
        }

        // A mode other than the default resets "v_mode" to its default. A failing default that is
        // not 640x480x16 is replaced by 640x480x16. When 640x480x16 itself fails, the search ends.
        const std::string fallback = "640x480x16";
        if (videoMode == LowerCase(Settings().GetDefault("v_mode")) || videoMode == fallback)
        {
            if (videoMode == fallback)
            {
                return false;
            }
            Settings().SetValue("v_mode", fallback);
        }
        else
        {
            Settings().ResetVariable("v_mode");
        }
        if (LowerCase(Settings().GetValue("v_mode")) == videoMode)
        {
            return false; // the setting did not change: nothing left to try
        }
    }
    return false;
}

// Fills m_presentParameters for the current mode, which ChooseVideoMode must have selected. Full
// screen is used only when fullScreenAllowed and the setting both ask for it and the window has no
// parent. The allowance is stored so that Reset can reuse it.
void RenderSystem_D3D8::BuildPresentParameters(bool fullScreenAllowed)
{
    std::memset(&m_presentParameters, 0, sizeof(m_presentParameters));
    m_fullScreenAllowed = fullScreenAllowed;
    const ModeInfo_D3D8* mode = CurrentMode();
    const DeviceInfo_D3D8* device = CurrentDevice();
    const bool child = IsChildWindow();
    const bool windowed = child || !(fullScreenAllowed && Settings().IsFullScreen());
    D3DPRESENT_PARAMETERS& parameters = m_presentParameters;
    // One back buffer with discard swapping, plus an automatic depth-stencil buffer in the format
    // BuildDeviceList found for this mode.
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = WindowHandle();
    parameters.Windowed = windowed ? TRUE : FALSE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = mode->depthStencilFormat;
    parameters.Flags = 0;
    parameters.FullScreen_RefreshRateInHz = 0;
    // An embedded window sizes the back buffer to its client area instead of to the mode.
    if (child)
    {
        RECT client{};
        GetClientRect(WindowHandle(), &client);
        parameters.BackBufferWidth = static_cast<UINT>(client.right - client.left);
        parameters.BackBufferHeight = static_cast<UINT>(client.bottom - client.top);
    }
    else
    {
        parameters.BackBufferWidth = mode->width;
        parameters.BackBufferHeight = mode->height;
    }
    // A windowed back buffer takes the desktop's format; the mode's own format is used only in
    // full screen.
    parameters.BackBufferFormat = windowed ? CurrentAdapter()->desktopMode.Format : mode->format;
    const DWORD intervals = device->caps.PresentationIntervals;
    // Vertical sync can be chosen only in full screen, and only when the device offers both
    // immediate and one-interval presentation; otherwise the default interval is used.
    if (!windowed && (intervals & D3DPRESENT_INTERVAL_IMMEDIATE) != 0 &&
        (intervals & D3DPRESENT_INTERVAL_ONE) != 0)
    {
        parameters.FullScreen_PresentationInterval =
            Settings().IsVSync() ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    else
    {
        parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }
}

// Picks the mode, sets the window to it and creates the device. The first try disallows full
// screen; if it fails, a second try allows full screen per the settings. On success it logs the
// caps and stores the texture limits and the supported-format mask. On failure it returns false
// with m_device null.
bool RenderSystem_D3D8::CreateDevice()
{
    Log(L"...Creating device...");
    if (!ChooseVideoMode())
    {
        Fail(L"RenderSystem_D3D8: Failed to find compatible video mode");
    }
    AdapterInfo_D3D8* adapter = CurrentAdapter();
    DeviceInfo_D3D8* device = CurrentDevice();
    ModeInfo_D3D8* mode = CurrentMode();
    // D3DPMISCCAPS_NULLREFERENCE marks a reference device that does not render, so creation is
    // refused.
    if ((device->caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE) != 0)
    {
        Log(L"RenderSystem_D3D8: Failed to create Direct3D software device", MESSAGE_ERROR);
        return false;
    }
    if (Window::instance != nullptr)
    {
        Window::instance->SetMode(mode->width, mode->height, Settings().IsFullScreen(),
                                  Settings().IsWideScreen(), true);
    }
    Log(L"...1...");
    BuildPresentParameters(false);
    // This first try is always windowed, because BuildPresentParameters(false) never requests full
    // screen.
    HRESULT result = m_d3d->CreateDevice(adapter->ordinal, device->deviceType, WindowHandle(),
                                         mode->vertexProcessing, &m_presentParameters, &m_device);
    CheckResult("RenderSystem_D3D8::CreateDevice", result);
    if (result < 0)
    {
        Log(L"...2...");
        BuildPresentParameters(true);
        result = m_d3d->CreateDevice(adapter->ordinal, device->deviceType, WindowHandle(),
                                     mode->vertexProcessing, &m_presentParameters, &m_device);
        CheckResult("RenderSystem_D3D8::CreateDevice", result);
        if (result < 0)
        {
            // m_device is cleared so the destructor and Fail find no device to release.
            m_device = nullptr;
            return false;
        }
    }
    const std::wstring dots(56, L'.');
    Log(dots);
    Log(device->deviceType == D3DDEVTYPE_HAL ? L"......Type: Hardware" : L"......Type: Software");
    const DWORD processing = mode->vertexProcessing;
    if ((processing & D3DCREATE_HARDWARE_VERTEXPROCESSING) != 0)
    {
        Log(L"......Vertex Processing: Hardware");
    }
    else if ((processing & D3DCREATE_MIXED_VERTEXPROCESSING) != 0)
    {
        Log(L"......Vertex Processing: Mixed (Hardware and Software)");
    }
    else if ((processing & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0)
    {
        Log(L"......Vertex Processing: Software");
    }
    Log(dots);
    Log(L"......Capabilities:");
    const D3DCAPS8& caps = device->caps;
    Log(L".........Maximal texture units: " +
        NarrowToWide(UIntToString(caps.MaxSimultaneousTextures)));
    Log(L".........Maximal texture size: " + NarrowToWide(UIntToString(caps.MaxTextureWidth)) +
        L"x" + NarrowToWide(UIntToString(caps.MaxTextureHeight)));
    Log(L".........Maximal texture anisotropy: " + NarrowToWide(UIntToString(caps.MaxAnisotropy)));
    // m_textureUnits bounds the per-stage loop in SetDefaultStates.
    m_textureUnits = caps.MaxSimultaneousTextures;
    m_maxTextureWidth = caps.MaxTextureWidth;
    m_maxTextureHeight = caps.MaxTextureHeight;
    m_maxAnisotropy = static_cast<std::int32_t>(caps.MaxAnisotropy);

    struct FormatBit
    {
        std::uint32_t bit;
        D3DFORMAT format;
    };
    // Each texture format the device accepts sets its bit in m_textureFormats. For example, a
    // device taking only X8R8G8B8 and DXT1 gives 4 | 128 = 132.
    const FormatBit bits[] = {{2, D3DFMT_R8G8B8},    {4, D3DFMT_X8R8G8B8}, {8, D3DFMT_A8R8G8B8},
                              {16, D3DFMT_A4R4G4B4}, {64, D3DFMT_R5G6B5},  {128, D3DFMT_DXT1},
                              {256, D3DFMT_DXT2},    {512, D3DFMT_DXT3},   {1024, D3DFMT_DXT4},
                              {2048, D3DFMT_DXT5}};
    m_textureFormats = 0;
    for (const FormatBit& entry : bits)
    {
        // Support is checked against the mode's format, even when the device runs windowed in the
        // desktop format.
        if (m_d3d->CheckDeviceFormat(adapter->ordinal, device->deviceType, mode->format, 0,
                                     D3DRTYPE_TEXTURE, entry.format) >= 0)
        {
            m_textureFormats |= entry.bit;
        }
    }
    return true;
}

// Polls the device before the base update each frame. Any failure clears m_ready. Only
// D3DERR_DEVICENOTRESET, where a reset can succeed, requests a reset and a fresh mode apply; other
// failures request nothing and are polled again next frame.
void RenderSystem_D3D8::Update()
{
    if (m_device != nullptr)
    {
        const HRESULT result = m_device->TestCooperativeLevel();
        if (result < 0)
        {
            m_ready = false;
            m_lost = false;
            if (result == D3DERR_DEVICENOTRESET)
            {
                m_lost = true;
                m_resetRequested = true;
                m_videoModeChangePending = true;
            }
        }
        else if (!m_ready && !m_lost && m_resetAttempts < kResetRetries)
        {
            // A scene or present call failed on a usable device: reset it
            // rather than never drawing again (until the retries are used up,
            // so a device that never resets is not retried every frame).
            m_lost = true;
            m_resetRequested = true;
        }
    }
    RenderSystem::Update();
}

// The pending flag set here is cleared only by a Reset with bit 2 that ends with the device ready.
void RenderSystem_D3D8::ApplyVideoMode()
{
    RenderSystem::ApplyVideoMode();
    m_videoModeChangePending = true;
}

// Bit 1 of flags resets the device and bit 2 acknowledges a video mode change. Each request flag
// is cleared only when the device ends up ready. Nothing happens while the window is suspended.
void RenderSystem_D3D8::Reset(std::uint32_t flags)
{
    if (IsSuspended())
    {
        return;
    }
    if ((flags & 1) != 0)
    {
        // The first attempt runs at once; later attempts wait for m_nextResetTime. The signed
        // difference keeps this right across GetTickCount wraparound: a next time of 0xFFFFFF00
        // and a now of 0x10 differ by 0x110, which is positive, so the retry is due.
        const std::uint32_t now = GetTickCount();
        const bool due =
            m_resetAttempts == 0 || static_cast<std::int32_t>(now - m_nextResetTime) >= 0;
        // Waiting for the next retry time is not an attempt.
        if (!due)
        {
            return;
        }
        // The device list and mode are rebuilt from scratch. A windowed reset also needs the newly
        // chosen device to render windowed.
        if (BuildDeviceList() && ChooseVideoMode() &&
            (Settings().IsFullScreen() || CurrentDevice()->canRenderWindowed))
        {
            const ModeInfo_D3D8* mode = CurrentMode();
            if (Window::instance != nullptr)
            {
                Window::instance->SetMode(mode->width, mode->height, Settings().IsFullScreen(),
                                          Settings().IsWideScreen(), false);
            }
            // Uses the allowance stored by the last BuildPresentParameters call, so a device
            // created on CreateDevice's second try keeps its full-screen allowance.
            BuildPresentParameters(m_fullScreenAllowed);
            const HRESULT result = m_device->Reset(&m_presentParameters);
            CheckResult("RenderSystem_D3D8::Reset", result);
            if (result >= 0)
            {
                // A reset loses the device's states, so the cache is reset and the scissor is
                // taken as off, which makes ClipToPicture set it again if needed.
                ResetStateCache();
                m_scissorOn = false;
            }
            else
            {
                // A device whose reset failed has lost its states.
                m_ready = false;
            }
        }
        // A ready device ends the retry cycle. Otherwise each failure schedules the next attempt
        // kResetDelay later. Once kResetRetries failures have been counted, the window is
        // minimized and m_lost cleared; m_resetAttempts stays at the limit, so Update's retry
        // branch no longer fires.
        if (m_ready)
        {
            m_resetAttempts = 0;
            m_lost = false;
        }
        else if (m_resetAttempts < kResetRetries)
        {
            ++m_resetAttempts;
            m_nextResetTime = GetTickCount() + kResetDelay;
        }
        else
        {
            if (Window::instance != nullptr)
            {
                Window::instance->Minimize();
            }
            m_lost = false;
        }
    }
    if (m_ready)
    {
        if ((flags & 1) != 0)
        {
            m_resetRequested = false;
        }
        if ((flags & 2) != 0)
        {
            m_videoModeChangePending = false;
        }
    }
}

D3DCOLOR RenderSystem_D3D8::PackColor(const Color& color)
{
    return color.ToARGB();
}

// Clears the selected buffers, updates the scissor and begins the scene. A failed BeginScene
// clears m_ready, so EndScene and SwapBuffers skip the frame.
void RenderSystem_D3D8::BeginScene()
{
    if (!m_ready)
    {
        return;
    }
    // Bit 1 of m_clearFlags clears the color target to m_clearColor and bit 2 clears depth to 1.0.
    // Whenever a clear runs and a stencil buffer exists, stencil is cleared to 0; for example,
    // flags 3 with a stencil buffer clear all three.
    if (m_clearFlags != 0)
    {
        DWORD flags = 0;
        if ((m_clearFlags & 1) != 0)
        {
            flags |= D3DCLEAR_TARGET;
        }
        if ((m_clearFlags & 2) != 0)
        {
            flags |= D3DCLEAR_ZBUFFER;
        }
        if (m_stencilAvailable)
        {
            flags |= D3DCLEAR_STENCIL;
        }
        CheckResult("RenderSystem_D3D8::BeginScene",
                    m_device->Clear(0, nullptr, flags, PackColor(m_clearColor), 1.0f, 0));
    }
    // Runs before BeginScene each frame, so a changed picture area takes effect in the same frame.
    ClipToPicture();
    const HRESULT result = m_device->BeginScene();
    CheckResult("RenderSystem_D3D8::BeginScene", result);
    if (result < 0)
    {
        m_ready = false;
    }
}

// Turns the scissor test on when the window's picture area differs in size from the back buffer,
// and off when they match; with no window the area is the whole back buffer. Device calls happen
// only when the on/off state or the rectangle changed. For example, an 800x600 back buffer with an
// 800x450 area at y 75 gives the rectangle from 0,75 to 800,525.
void RenderSystem_D3D8::ClipToPicture()
{
    const UINT width = m_presentParameters.BackBufferWidth;
    const UINT height = m_presentParameters.BackBufferHeight;
    Window::PictureArea area{0, 0, width, height};
    if (Window::instance != nullptr)
    {
        area = Window::instance->GetPictureArea(width, height);
    }
    const bool clip = area.width != width || area.height != height;
    const RECT rect{static_cast<LONG>(area.x), static_cast<LONG>(area.y),
                    static_cast<LONG>(area.x + area.width),
                    static_cast<LONG>(area.y + area.height)};
    const bool same = rect.left == m_scissor.left && rect.top == m_scissor.top &&
                      rect.right == m_scissor.right && rect.bottom == m_scissor.bottom;
    if (clip == m_scissorOn && (!clip || same))
    {
        return;
    }
    // A failed SetScissorRect leaves the cached state untouched, so the next frame tries again.
    if (clip && !CheckResult("RenderSystem_D3D8::BeginScene", m_device->SetScissorRect(&rect)))
    {
        return;
    }
    // The cache is updated only after the render state call succeeds, keeping it equal to what the
    // device holds.
    if (CheckResult("RenderSystem_D3D8::BeginScene",
                    m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, clip ? TRUE : FALSE)))
    {
        m_scissorOn = clip;
        m_scissor = rect;
    }
}

void RenderSystem_D3D8::EndScene()
{
    if (!m_ready)
    {
        return;
    }
    const HRESULT result = m_device->EndScene();
    CheckResult("RenderSystem_D3D8::EndScene", result);
    if (result < 0)
    {
        m_ready = false;
    }
}

void RenderSystem_D3D8::SwapBuffers()
{
    if (!m_ready)
    {
        return;
    }
    // A failed Present, such as on a lost device, clears m_ready; the next Update poll then
    // decides whether a reset is requested.
    const HRESULT result = m_device->Present(nullptr, nullptr, nullptr, nullptr);
    CheckResult("RenderSystem_D3D8::SwapBuffers", result);
    if (result < 0)
    {
        m_ready = false;
    }
}

// Only sizes the image to the current mode, at 32 bits for 32-bit modes and 24 otherwise; no
// pixels are read here. Without a mode or resource classes the image is left as it is.
void RenderSystem_D3D8::TakeScreenshot(Image& image)
{
    const ModeInfo* mode = GetCurrentMode();
    if (mode != nullptr && m_resources != nullptr)
    {
        m_resources->SizeScreenshot(image, mode->width, mode->height,
                                    mode->bitsPerPixel == 32 ? 32 : 24);
    }
}

Camera* RenderSystem_D3D8::CreateCamera(bool orthographic)
{
    // Each Create method forwards to the registered resource classes and throws through Resources
    // when none are registered.
    return Resources().CreateCamera(orthographic);
}

VertexBuffer* RenderSystem_D3D8::CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count)
{
    return Resources().CreateVertexBuffer(dynamic, colored, count);
}

VertexBuffer* RenderSystem_D3D8::CreateVertexBuffer(bool dynamic, bool colored,
                                                    const VertexBuffer& source)
{
    return Resources().CreateVertexBuffer(dynamic, colored, source);
}

VertexBuffer* RenderSystem_D3D8::CreateVertexBuffer(const VertexBuffer& source)
{
    return Resources().CreateVertexBuffer(source);
}

IndexBuffer* RenderSystem_D3D8::CreateIndexBuffer(bool dynamic, std::uint32_t count)
{
    return Resources().CreateIndexBuffer(dynamic, count);
}

IndexBuffer* RenderSystem_D3D8::CreateIndexBuffer(bool dynamic, const IndexBuffer& source)
{
    return Resources().CreateIndexBuffer(dynamic, source);
}

IndexBuffer* RenderSystem_D3D8::CreateIndexBuffer(const IndexBuffer& source)
{
    return Resources().CreateIndexBuffer(source);
}

Texture2D* RenderSystem_D3D8::CreateTexture(const std::string& name, std::unique_ptr<Image>&& image,
                                            std::unique_ptr<Image>&& alpha, bool useMipLevels,
                                            bool deferred, bool showMipLevels)
{
    return Resources().CreateTexture(name, std::move(image), std::move(alpha), useMipLevels,
                                     deferred, showMipLevels);
}

Texture2D* RenderSystem_D3D8::CreateTexture(const std::string& name, bool useMipLevels,
                                            bool skipSizeQuery, bool deferred, bool showMipLevels)
{
    return Resources().CreateTexture(name, useMipLevels, skipSizeQuery, deferred, showMipLevels);
}

Light* RenderSystem_D3D8::CreateLight(std::int32_t id)
{
    return Resources().CreateLight(id);
}

// States and drawing.

void RenderSystem_D3D8::SetDefaultStates()
{
    // After the base defaults, each supported texture stage is set to a 2D texture transform from
    // the first coordinate set, modulating color. Alpha modulates texture and diffuse on stage 0
    // and is disabled on later stages. Vertex color feeds the diffuse and ambient material. With a
    // stencil buffer cleared to 0, the test passes only where the value equals 0 and increments on
    // pass, so while stencil is enabled each pixel is written at most once.
    RenderSystem::SetDefaultStates();
    if (!m_ready)
    {
        return;
    }
    const char* name = "RenderSystem_D3D8::SetDefaultStates";
    for (DWORD stage = 0; stage < m_textureUnits; ++stage)
    {
        CheckResult(name, m_device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS,
                                                         D3DTTFF_COUNT2));
        CheckResult(name, m_device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0));
        CheckResult(name, m_device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE));
        CheckResult(name, m_device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE));
        CheckResult(name, m_device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE));
        CheckResult(name,
                    m_device->SetTextureStageState(stage, D3DTSS_ALPHAOP,
                                                   stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE));
    }
    CheckResult(name, m_device->SetRenderState(D3DRS_COLORVERTEX, TRUE));
    CheckResult(name, m_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1));
    CheckResult(name, m_device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1));
    if (m_stencilAvailable)
    {
        CheckResult(name, m_device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL));
        CheckResult(name, m_device->SetRenderState(D3DRS_STENCILREF, 0));
        CheckResult(name, m_device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFFu));
        CheckResult(name, m_device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP));
        CheckResult(name, m_device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP));
        CheckResult(name, m_device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR));
    }
}

void RenderSystem_D3D8::SetMaterial(const Color& ambient, const Color& diffuse,
                                    const Color& specular, const Color& emissive, float power)
{
    if (!m_ready)
    {
        return;
    }
    // Copies the four colors into a device material component by component; power is the specular
    // exponent.
    D3DMATERIAL8 material{};
    material.Diffuse = {diffuse.r, diffuse.g, diffuse.b, diffuse.a};
    material.Ambient = {ambient.r, ambient.g, ambient.b, ambient.a};
    material.Specular = {specular.r, specular.g, specular.b, specular.a};
    material.Emissive = {emissive.r, emissive.g, emissive.b, emissive.a};
    material.Power = power;
    CheckResult("RenderSystem_D3D8::SetMaterial", m_device->SetMaterial(&material));
}

void RenderSystem_D3D8::UpdateProjectionMatrix()
{
    if (!m_ready)
    {
        return;
    }
    // The projection goes to the device as stored, with no transpose or sign change.
    const D3DMATRIX matrix = ToDevice(m_cache.projection);
    CheckResult("RenderSystem_D3D8::UpdateProjectionMatrix",
                m_device->SetTransform(D3DTS_PROJECTION, &matrix));
}

void RenderSystem_D3D8::UpdateViewMatrix()
{
    if (!m_ready)
    {
        return;
    }
    D3DMATRIX matrix = ToDevice(m_cache.view);
    // Negating the third column of the view matrix negates the z of every point it transforms, so
    // view-space depth changes sign before reaching the device.
    for (int row = 0; row < 4; ++row)
    {
        matrix.m[row][2] = -matrix.m[row][2];
    }
    CheckResult("RenderSystem_D3D8::UpdateViewMatrix", m_device->SetTransform(D3DTS_VIEW, &matrix));
}

void RenderSystem_D3D8::UpdateWorldMatrix()
{
    if (!m_ready)
    {
        return;
    }
    D3DMATRIX matrix{};
    // The world matrix is transposed on the way: device element [row][column] comes from
    // world.m[column * 4 + row], so the device's translation slots _41, _42 and _43 take m[3],
    // m[7] and m[11].
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            matrix.m[row][column] = m_cache.world.m[column * 4 + row];
        }
    }
    CheckResult("RenderSystem_D3D8::UpdateWorldMatrix",
                m_device->SetTransform(D3DTS_WORLD, &matrix));
}

void RenderSystem_D3D8::UpdateAmbientColor()
{
    if (m_ready)
    {
        CheckResult("RenderSystem_D3D8::UpdateAmbientColor",
                    m_device->SetRenderState(D3DRS_AMBIENT, PackColor(m_cache.ambient)));
    }
}

void RenderSystem_D3D8::UpdateAlphaBlend()
{
    if (m_ready)
    {
        CheckResult("RenderSystem_D3D8::UpdateAlphaBlend",
                    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, m_cache.alphaBlend ? 1 : 0));
    }
}

DWORD RenderSystem_D3D8::DeviceBlend(std::int32_t factor)
{
    // Maps the engine's blend factor to a device blend by its position in this table, so the
    // table's order must follow the engine's factor values. Values outside 0 to
    // BLEND_INV_SRC_COLOR give D3DBLEND_ZERO.
    static constexpr DWORD kBlends[] = {
        D3DBLEND_ZERO,        D3DBLEND_ONE,         D3DBLEND_DESTCOLOR,  D3DBLEND_INVDESTCOLOR,
        D3DBLEND_SRCALPHA,    D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA,  D3DBLEND_INVDESTALPHA,
        D3DBLEND_SRCALPHASAT, D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR};
    return factor >= 0 && factor <= BLEND_INV_SRC_COLOR ? kBlends[factor] : D3DBLEND_ZERO;
}

void RenderSystem_D3D8::UpdateBlend()
{
    if (!m_ready)
    {
        return;
    }
    const char* name = "RenderSystem_D3D8::UpdateBlend";
    CheckResult(name, m_device->SetRenderState(D3DRS_SRCBLEND, DeviceBlend(m_cache.blendSource)));
    CheckResult(name,
                m_device->SetRenderState(D3DRS_DESTBLEND, DeviceBlend(m_cache.blendDestination)));
}

void RenderSystem_D3D8::UpdateTexture(std::uint32_t unit)
{
    if (!m_ready)
    {
        return;
    }
    // A unit with no texture, a missing resource object, or a device texture that cannot be made
    // all unbind the stage with a null texture.
    Texture2D* texture = m_cache.textures[unit];
    IDirect3DBaseTexture8* deviceTexture = nullptr;
    if (texture != nullptr && m_resources != nullptr)
    {
        deviceTexture = m_resources->GetDeviceTexture(*texture);
    }
    CheckResult("RenderSystem_D3D8::UpdateTexture", m_device->SetTexture(unit, deviceTexture));
}

void RenderSystem_D3D8::UpdateMaxTextureAnisotropy(std::uint32_t unit)
{
    if (m_ready)
    {
        CheckResult(
            "RenderSystem_D3D8::UpdateMaxTextureAnisotropy",
            m_device->SetTextureStageState(unit, D3DTSS_MAXANISOTROPY,
                                           static_cast<DWORD>(m_cache.maxAnisotropy[unit])));
    }
}

void RenderSystem_D3D8::UpdateTextureFilter(std::uint32_t unit)
{
    if (!m_ready)
    {
        return;
    }
    DWORD magnify = 0;
    DWORD minify = 0;
    DWORD mip = 0;
    // Point filtering uses point sampling everywhere, and linear filtering turns mipmapping off.
    // Mipmapped filtering uses linear mips and anisotropic sampling when the texture anisotropy
    // setting is above 1. Any other filter value returns early and leaves the stage's filters as
    // they were.
    switch (m_cache.filters[unit])
    {
    case FILTER_POINT:
        magnify = minify = mip = D3DTEXF_POINT;
        break;
    case FILTER_LINEAR:
        magnify = minify = D3DTEXF_LINEAR;
        mip = D3DTEXF_NONE;
        break;
    case FILTER_MIPMAPS:
        magnify = minify =
            Settings().GetTextureAnisotropy() > 1 ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
        mip = D3DTEXF_LINEAR;
        break;
    default:
        return;
    }
    const char* name = "RenderSystem_D3D8::UpdateTextureFilter";
    CheckResult(name, m_device->SetTextureStageState(unit, D3DTSS_MAGFILTER, magnify));
    CheckResult(name, m_device->SetTextureStageState(unit, D3DTSS_MINFILTER, minify));
    CheckResult(name, m_device->SetTextureStageState(unit, D3DTSS_MIPFILTER, mip));
}

void RenderSystem_D3D8::UpdateTextureAdressU(std::uint32_t unit)
{
    if (m_ready)
    {
        // A nonzero cached address mode wraps and zero clamps to the edge, here for U and likewise
        // for V below.
        CheckResult("RenderSystem_D3D8::UpdateTextureAdressU",
                    m_device->SetTextureStageState(
                        unit, D3DTSS_ADDRESSU,
                        m_cache.addressU[unit] != 0 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP));
    }
}

void RenderSystem_D3D8::UpdateTextureAdressV(std::uint32_t unit)
{
    if (m_ready)
    {
        CheckResult("RenderSystem_D3D8::UpdateTextureAdressV",
                    m_device->SetTextureStageState(
                        unit, D3DTSS_ADDRESSV,
                        m_cache.addressV[unit] != 0 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP));
    }
}

void RenderSystem_D3D8::UpdateTextureMatrix(std::uint32_t unit)
{
    if (!m_ready)
    {
        return;
    }
    const TextureTransform& transform = m_cache.textureTransforms[unit];
    // Builds the 2D texture transform that the D3DTTFF_COUNT2 stage setting uses: u' = u * scaleU
    // + offsetU, v' = v * scaleV + offsetV, with the offsets in the third row. For example, a
    // scale of 2 and an offset of 0.5 map u 0.25 to 1.0.
    D3DMATRIX matrix{};
    matrix._11 = transform.scaleU;
    matrix._22 = transform.scaleV;
    matrix._31 = transform.offsetU;
    matrix._32 = transform.offsetV;
    matrix._33 = 1.0f;
    matrix._44 = 1.0f;
    CheckResult(
        "RenderSystem_D3D8::UpdateTextureMatrix",
        m_device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + unit), &matrix));
}

void RenderSystem_D3D8::UpdateCullMode()
{
    if (!m_ready)
    {
        return;
    }
    // Any cull value other than the two named winding modes turns culling off.
    const DWORD cull = m_cache.cullMode == CULL_CLOCKWISE           ? D3DCULL_CW
                       : m_cache.cullMode == CULL_COUNTER_CLOCKWISE ? D3DCULL_CCW
                                                                    : D3DCULL_NONE;
    CheckResult("RenderSystem_D3D8::UpdateCullMode",
                m_device->SetRenderState(D3DRS_CULLMODE, cull));
}

void RenderSystem_D3D8::UpdateLighting()
{
    if (m_ready)
    {
        CheckResult("RenderSystem_D3D8::UpdateLighting",
                    m_device->SetRenderState(D3DRS_LIGHTING, m_cache.lighting ? 1 : 0));
    }
}

void RenderSystem_D3D8::UpdateNormalizeNormals()
{
    if (m_ready)
    {
        CheckResult(
            "RenderSystem_D3D8::UpdateNormalizeNormals",
            m_device->SetRenderState(D3DRS_NORMALIZENORMALS, m_cache.normalizeNormals ? 1 : 0));
    }
}

void RenderSystem_D3D8::UpdateZ()
{
    if (m_ready)
    {
        CheckResult("RenderSystem_D3D8::UpdateZ",
                    m_device->SetRenderState(D3DRS_ZENABLE, m_cache.depthTest ? 1 : 0));
    }
}

void RenderSystem_D3D8::UpdateZWrite()
{
    if (m_ready)
    {
        CheckResult("RenderSystem_D3D8::UpdateZWrite",
                    m_device->SetRenderState(D3DRS_ZWRITEENABLE, m_cache.depthWrite ? 1 : 0));
    }
}

void RenderSystem_D3D8::UpdateStencil()
{
    if (m_ready)
    {
        CheckResult("RenderSystem_D3D8::UpdateStencil",
                    m_device->SetRenderState(D3DRS_STENCILENABLE, m_cache.stencil ? 1 : 0));
    }
}

void RenderSystem_D3D8::DrawIndexedPrimitive(bool strip, IndexBuffer& indices,
                                             VertexBuffer& vertices, std::uint32_t primitiveCount)
{
    // Draws from system memory with DrawIndexedPrimitiveUP after the resource classes have
    // described both buffers. Nothing is drawn when they report an out-of-range draw or when none
    // are registered. primitiveCount counts triangles, so a list reads 3 × count indices and a
    // strip reads count + 2.
    if (!m_ready || m_resources == nullptr)
    {
        return;
    }
    D3D8DrawBuffers buffers;
    if (!m_resources->PrepareDraw(indices, vertices, strip, primitiveCount, buffers))
    {
        return;
    }
    CheckResult("RenderSystem_D3D8::DrawIndexedPrimitive",
                m_device->DrawIndexedPrimitiveUP(
                    strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, buffers.minIndex,
                    buffers.vertexRange, primitiveCount, buffers.indices,
                    buffers.indices32 ? D3DFMT_INDEX32 : D3DFMT_INDEX16, buffers.vertices,
                    buffers.stride));
}

} // namespace ZephraEngine
