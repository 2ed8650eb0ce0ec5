/*
 * Implements the Win32 cursor, key-state and coordinate calls on top of SDL, all sharing one
 * InputState. TrackInputEvent is fed SDL events and updates the key table and the cursor's screen
 * position; GetAsyncKeyState and GetCursorPos read those back without asking SDL. Cursors and
 * icons registered by resource number are loaded from BMP files only when first used (Realize,
 * IconSurfaceOf). Pointer visibility is worked out again after each change from the ShowCursor
 * counter, the current cursor and blanking. A clip rectangle both clamps the tracked position and
 * is pushed to every top-level SDL window.
 */
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "compat/win32/Win32Input.h"
#include "compat/win32/WindowSystem.h"
#include "compat/win32/WindowSystemLocal.h"

// Cursor and key state. Positions and key states come from the SDL events of
// the program's windows as SDL queues them (an event watch), so they are
// current before the message loop runs and also for events a test pushes.

struct HCURSOR__
{
    // Set only for the built-in arrow, so Realize asks SDL for its system arrow instead of loading
    // bmpPath.
    bool system = false;
    std::string bmpPath;
    int hotX = 0;
    int hotY = 0;
    // Built on first use by Realize and kept. It is freed when the number is registered again, and
    // dropped without freeing by ForgetSdlCursors.
    SDL_Cursor* sdlCursor = nullptr;
};

// An icon whose picture IconSurfaceOf loads from bmpPath on the first request and keeps in
// surface.
struct HICON__
{
    std::string bmpPath;
    SDL_Surface* surface = nullptr;
};

namespace compat
{
namespace
{

struct InputState
{
    // Indexed by virtual-key code, true while down. A modifier sets both its generic and its sided
    // code, so GetAsyncKeyState can answer either.
    std::array<bool, 256> keys{};
    // Screen coordinates, kept inside clip whenever a clip is set.
    POINT cursor{0, 0};
    std::optional<RECT> clip;
    // ShowCursor's counter, starting at 0: the pointer can show only while it is 0 or more, so two
    // hides need two shows.
    int displayCount = 0;
    bool pointerBlanked = false;
    bool buttonsSwapped = false;
    // Chosen by SetCursor; while it is null the pointer is hidden.
    HCURSOR current = nullptr;
    // The handle LoadCursorW returns for IDC_ARROW with a null instance.
    HCURSOR__ arrow{true, {}, 0, 0, nullptr};
    // Keyed by resource number. Nothing in this file removes an entry, so a handle once returned
    // keeps its address; registering the number again only refills it.
    std::map<int, std::unique_ptr<HCURSOR__>> cursors;
    std::map<int, std::unique_ptr<HICON__>> icons;
};

// A function-local static, so the state is built on first use whatever order other files' statics
// start in.
InputState& Input()
{
    static InputState state;
    return state;
}

// Right and bottom are exclusive: with clip {10, 20, 110, 220}, (500, 0) becomes (109, 20). The
// max keeps an empty or inverted rectangle from giving clamp an upper bound below its lower one;
// the point then pins to left or top.
POINT ClampToClip(POINT point)
{
    const InputState& state = Input();
    if (state.clip)
    {
        point.x = std::clamp(point.x, state.clip->left,
                             std::max(state.clip->left, state.clip->right - 1));
        point.y =
            std::clamp(point.y, state.clip->top, std::max(state.clip->top, state.clip->bottom - 1));
    }
    return point;
}

// The mapping is fixed: buttonsSwapped only changes what GetSystemMetrics reports. Other buttons
// give 0, which TrackInputEvent skips.
int VirtualKeyOfButton(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    case SDL_BUTTON_X1:
        return VK_XBUTTON1;
    case SDL_BUTTON_X2:
        return VK_XBUTTON2;
    default:
        return 0;
    }
}

// The virtual key of the left or right variant, for GetAsyncKeyState.
int SidedVirtualKey(SDL_Scancode scancode)
{
    // Zero for keys without sides, and TrackInputEvent then sets only the generic code from
    // VirtualKeyOf.
    switch (scancode)
    {
    case SDL_SCANCODE_LSHIFT:
        return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL:
        return VK_RCONTROL;
    case SDL_SCANCODE_LALT:
        return VK_LMENU;
    case SDL_SCANCODE_RALT:
        return VK_RMENU;
    default:
        return 0;
    }
}

// Before video starts nothing is sent to SDL. The state still changes, and the next call made
// after video starts applies it.
void UpdateCursorVisibility()
{
    if (detail::VideoStarted())
    {
        const InputState& state = Input();
        const bool shown =
            state.displayCount >= 0 && state.current != nullptr && !state.pointerBlanked;
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
}

// The cursor is created once and cached in the handle. When the bitmap fails to load, sdlCursor
// stays null, the result is null, and the next call tries again.
SDL_Cursor* Realize(HCURSOR cursor)
{
    if (cursor->sdlCursor == nullptr)
    {
        if (cursor->system)
        {
            cursor->sdlCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        }
        else if (SDL_Surface* image = SDL_LoadBMP(cursor->bmpPath.c_str()))
        {
            // SDL refuses a hot spot outside the picture: take its nearest pixel.
            const int hotX = std::clamp(cursor->hotX, 0, std::max(image->w - 1, 0));
            const int hotY = std::clamp(cursor->hotY, 0, std::max(image->h - 1, 0));
            // A hot spot of (40, -3) on a 32x32 picture becomes (31, 0).
            cursor->sdlCursor = SDL_CreateColorCursor(image, hotX, hotY);
            // The surface is needed only to build the cursor.
            SDL_FreeSurface(image);
        }
    }
    return cursor->sdlCursor;
}

// Only checks that the file opens for reading; its content is read later, by Realize or
// IconSurfaceOf.
bool Readable(const std::string& path)
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
    {
        return false;
    }
    SDL_RWclose(file);
    return true;
}

} // namespace

// On false, any earlier registration for the number stays as it was.
bool RegisterCursorImage(int resourceId, const std::string& bmpPath, int hotX, int hotY)
{
    if (!Readable(bmpPath))
    {
        return false;
    }
    // A number registered again keeps its handle, which may be in use.
    auto& cursor = Input().cursors[resourceId];
    if (!cursor)
    {
        cursor = std::make_unique<HCURSOR__>();
    }
    // Freed so the next Realize builds the cursor from the new picture and hot spot.
    if (cursor->sdlCursor != nullptr)
    {
        SDL_FreeCursor(cursor->sdlCursor);
        cursor->sdlCursor = nullptr;
    }
    cursor->bmpPath = bmpPath;
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    return true;
}

bool RegisterIconImage(int resourceId, const std::string& bmpPath)
{
    if (!Readable(bmpPath))
    {
        return false;
    }
    auto& icon = Input().icons[resourceId];
    if (!icon)
    {
        icon = std::make_unique<HICON__>();
    }
    // Freed so IconSurfaceOf loads the new picture on its next call.
    if (icon->surface != nullptr)
    {
        SDL_FreeSurface(icon->surface);
        icon->surface = nullptr;
    }
    icon->bmpPath = bmpPath;
    return true;
}

// Affects only GetSystemMetrics(SM_SWAPBUTTON); button events are mapped the same either way.
void SetMouseButtonsSwapped(bool swapped)
{
    Input().buttonsSwapped = swapped;
}

HCURSOR CurrentCursor()
{
    return Input().current;
}

// Reflects only the ShowCursor counter. Blanking and a null current cursor are not considered.
bool IsCursorShown()
{
    return Input().displayCount >= 0;
}

// Hides the pointer without touching the counter or the current cursor, so clearing it restores
// the earlier state.
void SetPointerBlanked(bool blanked)
{
    Input().pointerBlanked = blanked;
    UpdateCursorVisibility();
}

bool IsPointerBlanked()
{
    return Input().pointerBlanked;
}

namespace detail
{

// Loaded on the first call and cached in the handle. A failed load leaves surface null, so the
// next call tries again.
SDL_Surface* IconSurfaceOf(HICON icon)
{
    if (icon == nullptr)
    {
        return nullptr;
    }
    if (icon->surface == nullptr)
    {
        icon->surface = SDL_LoadBMP(icon->bmpPath.c_str());
    }
    return icon->surface;
}

int VirtualKeyOf(const SDL_Keysym& key)
{
    // Letters follow the keyboard layout, as Windows' virtual keys do.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
    {
        return 'A' + (key.sym - SDLK_a);
    }
    const SDL_Scancode code = key.scancode;
    // Reached when the layout gives no Latin letter for the key; the physical position then
    // decides.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    {
        return 'A' + (code - SDL_SCANCODE_A);
    }
    // SDL numbers the 0 key after 9, while virtual keys put '0' before '1', so 0 and keypad 0 are
    // handled in the switch.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    {
        return '1' + (code - SDL_SCANCODE_1);
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    {
        return VK_F1 + (code - SDL_SCANCODE_F1);
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    {
        // Keypad 5 gives VK_NUMPAD0 + 5, the VK_NUMPAD5 slot.
        return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    }
    switch (code)
    {
    case SDL_SCANCODE_0:
        return '0';
    case SDL_SCANCODE_KP_0:
        return VK_NUMPAD0;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_RETURN:
        return VK_RETURN;
    // Keypad Enter shares VK_RETURN, so the two cannot be told apart.
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    // Generic modifier codes; SidedVirtualKey adds the left or right one beside them.
    case SDL_SCANCODE_LSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LALT:
        return VK_MENU;
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_PAUSE:
        return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK:
        return VK_CAPITAL;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    case SDL_SCANCODE_LGUI:
        return VK_LWIN;
    case SDL_SCANCODE_RGUI:
        return VK_RWIN;
    case SDL_SCANCODE_APPLICATION:
        return VK_APPS;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
        return VK_ADD;
    case SDL_SCANCODE_KP_MINUS:
        return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD:
        return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE:
        return VK_DIVIDE;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK:
        return VK_SCROLL;
    case SDL_SCANCODE_SEMICOLON:
        return VK_OEM_1;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
        return VK_OEM_2;
    case SDL_SCANCODE_GRAVE:
        return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET:
        return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH:
        return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE:
        return VK_OEM_7;
    // Unlisted keys give 0, and TrackInputEvent records nothing for them.
    default:
        return 0;
    }
}

// Other event types are ignored. Position changes only for events of a known window: its pixels
// are turned into screen coordinates, then clamped to the clip.
void TrackInputEvent(const SDL_Event& event)
{
    InputState& state = Input();
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const bool down = event.type == SDL_KEYDOWN;
        if (const int key = VirtualKeyOf(event.key.keysym))
        {
            state.keys[static_cast<std::size_t>(key)] = down;
        }
        if (const int sided = SidedVirtualKey(event.key.keysym.scancode))
        {
            state.keys[static_cast<std::size_t>(sided)] = down;
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const int key = VirtualKeyOfButton(event.button.button))
        {
            state.keys[static_cast<std::size_t>(key)] = event.type == SDL_MOUSEBUTTONDOWN;
        }
        // A button event moves the tracked cursor as well as a motion event does.
        if (HWND window = FindWindowBySdlId(event.button.windowID))
        {
            state.cursor =
                ClampToClip(WindowPixelsToScreen(window, event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (HWND window = FindWindowBySdlId(event.motion.windowID))
        {
            state.cursor =
                ClampToClip(WindowPixelsToScreen(window, event.motion.x, event.motion.y));
        }
        break;
    default:
        break;
    }
}

// Every key and button reads as up afterwards, sided modifiers included; the cursor and clip are
// left alone.
void ClearKeyState()
{
    Input().keys.fill(false);
}

// The pointers are cleared without being freed, so the next Realize creates new SDL cursors.
void ForgetSdlCursors()
{
    InputState& state = Input();
    state.arrow.sdlCursor = nullptr;
    for (auto& [id, cursor] : state.cursors)
    {
        cursor->sdlCursor = nullptr;
    }
}

// The screen clip is converted into each top-level window's client space and given to SDL as that
// window's mouse rectangle; no clip removes the rectangle. The lambda captures nothing and gets
// the clip through the data pointer.
void ApplyCursorClip()
{
    struct Context
    {
        const std::optional<RECT>* clip;
    } context{&Input().clip};
    ForEachTopLevelWindow(
        [](HWND window, void* data)
        {
            const auto& clip = *static_cast<Context*>(data)->clip;
            if (window->sdlWindow == nullptr)
            {
                return;
            }
            if (!clip)
            {
                SDL_SetWindowMouseRect(window->sdlWindow, nullptr);
                return;
            }
            POINT topLeft{clip->left, clip->top};
            POINT bottomRight{clip->right, clip->bottom};
            ScreenToClient(window, &topLeft);
            ScreenToClient(window, &bottomRight);
            double scaleX = 1.0;
            double scaleY = 1.0;
            // In full screen the client size can differ from the SDL window: an 800x600 client in
            // a 1600x1200 window scales client (100, 50)-(300, 250) to {200, 100, 400, 400}.
            if (window->fullScreen && window->clientWidth > 0 && window->clientHeight > 0)
            {
                int width = 0;
                int height = 0;
                SDL_GetWindowSize(window->sdlWindow, &width, &height);
                scaleX = static_cast<double>(width) / window->clientWidth;
                scaleY = static_cast<double>(height) / window->clientHeight;
            }
            const SDL_Rect rect{static_cast<int>(topLeft.x * scaleX),
                                static_cast<int>(topLeft.y * scaleY),
                                static_cast<int>((bottomRight.x - topLeft.x) * scaleX),
                                static_cast<int>((bottomRight.y - topLeft.y) * scaleY)};
            SDL_SetWindowMouseRect(window->sdlWindow, &rect);
        },
        &context);
}

} // namespace detail

} // namespace compat

using namespace compat;

// A null instance gives only the shared arrow, and only for IDC_ARROW. The own module's handle
// with an integer resource looks up registered cursors; anything else gives null.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    InputState& state = Input();
    if (instance == nullptr)
    {
        return name == IDC_ARROW ? &state.arrow : nullptr;
    }
    if (instance != GetModuleHandleW(nullptr) || !IS_INTRESOURCE(name))
    {
        return nullptr;
    }
    // For an integer resource, the number is carried in the pointer's value.
    const auto found = state.cursors.find(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
    return found != state.cursors.end() ? found->second.get() : nullptr;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    // One static handle answers every IDI_APPLICATION request with a null instance.
    static HICON__ applicationIcon;
    if (instance == nullptr)
    {
        return name == IDI_APPLICATION ? &applicationIcon : nullptr;
    }
    if (instance != GetModuleHandleW(nullptr) || !IS_INTRESOURCE(name))
    {
        return nullptr;
    }
    InputState& state = Input();
    const auto found = state.icons.find(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
    return found != state.icons.end() ? found->second.get() : nullptr;
}

// The cursor is recorded even before video starts, but the SDL cursor is set only once video runs.
// When Realize fails, SDL keeps its previous cursor. Null leaves SDL's cursor as it is, and the
// visibility update hides the pointer.
HCURSOR SetCursor(HCURSOR cursor)
{
    InputState& state = Input();
    HCURSOR previous = state.current;
    state.current = cursor;
    if (cursor != nullptr && detail::VideoStarted())
    {
        if (SDL_Cursor* sdlCursor = Realize(cursor))
        {
            SDL_SetCursor(sdlCursor);
        }
    }
    UpdateCursorVisibility();
    return previous;
}

// Returns the new count: two hides and then one show give -1, and the pointer stays hidden.
int ShowCursor(BOOL show)
{
    InputState& state = Input();
    state.displayCount += show ? 1 : -1;
    UpdateCursorVisibility();
    return state.displayCount;
}

// A new clip clamps the stored position at once, so GetCursorPos falls inside it; removing the
// clip leaves the position where it is.
BOOL ClipCursor(const RECT* rect)
{
    InputState& state = Input();
    if (rect != nullptr)
    {
        state.clip = *rect;
        state.cursor = ClampToClip(state.cursor);
    }
    else
    {
        state.clip.reset();
    }
    detail::ApplyCursorClip();
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (rect == nullptr)
    {
        return FALSE;
    }
    const InputState& state = Input();
    if (state.clip)
    {
        *rect = *state.clip;
    }
    else
    {
        // With no clip, the whole display is reported.
        const DisplayDescription display = GetDisplayDescription();
        *rect = RECT{0, 0, display.width, display.height};
    }
    return TRUE;
}

// The last tracked position; SDL is not queried.
BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
    {
        return FALSE;
    }
    *point = Input().cursor;
    return TRUE;
}

// The stored position is clamped first. The warp goes only to the focused window; in full screen,
// client coordinates are scaled to window pixels, so with a 640-wide client in a 1280-wide window,
// x 100 warps to 200.
BOOL SetCursorPos(int x, int y)
{
    InputState& state = Input();
    state.cursor = ClampToClip(POINT{x, y});
    HWND window = GetFocus();
    if (window != nullptr && window->sdlWindow != nullptr && detail::VideoStarted())
    {
        POINT local = state.cursor;
        ScreenToClient(window, &local);
        if (window->fullScreen && window->clientWidth > 0 && window->clientHeight > 0)
        {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window->sdlWindow, &width, &height);
            // Widened to long long so the multiply cannot overflow before the divide.
            local.x =
                static_cast<LONG>(static_cast<long long>(local.x) * width / window->clientWidth);
            local.y =
                static_cast<LONG>(static_cast<long long>(local.y) * height / window->clientHeight);
        }
        const POINT kept = state.cursor;
        SDL_WarpMouseInWindow(window->sdlWindow, local.x, local.y);
        // A warp may report its own rounded position; the call's point stands.
        state.cursor = kept;
    }
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    if (!IsWindow(window) || point == nullptr)
    {
        return FALSE;
    }
    // The client origin in screen coordinates. Subtracting it here and adding it in ClientToScreen
    // makes the two calls inverses.
    const POINT origin = detail::WindowPixelsToScreen(window, 0, 0);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    if (!IsWindow(window) || point == nullptr)
    {
        return FALSE;
    }
    const POINT origin = detail::WindowPixelsToScreen(window, 0, 0);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

// Only bit 15 (down) is ever set. A generic modifier reads as down while either of its sides is.
SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
    {
        return 0;
    }
    const auto& keys = Input().keys;
    bool down = keys[static_cast<std::size_t>(virtualKey)];
    if (virtualKey == VK_SHIFT)
    {
        down = down || keys[VK_LSHIFT] || keys[VK_RSHIFT];
    }
    else if (virtualKey == VK_CONTROL)
    {
        down = down || keys[VK_LCONTROL] || keys[VK_RCONTROL];
    }
    else if (virtualKey == VK_MENU)
    {
        down = down || keys[VK_LMENU] || keys[VK_RMENU];
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

// Caption and frame sizes are fixed values; indexes not listed give 0.
int GetSystemMetrics(int index)
{
    switch (index)
    {
    case SM_CXSCREEN:
        return GetDisplayDescription().width;
    case SM_CYSCREEN:
        return GetDisplayDescription().height;
    case SM_CYCAPTION:
        return 23;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
        return 3;
    case SM_SWAPBUTTON:
        return Input().buttonsSwapped ? 1 : 0;
    default:
        return 0;
    }
}
