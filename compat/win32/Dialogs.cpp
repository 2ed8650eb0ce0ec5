#include <cstdio>
#include <string>

#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Dialogs.h"
#include "compat/win32/WindowSystem.h"
#include "compat/win32/WindowSystemLocal.h"

namespace
{

bool g_clipboardOpen = false;
std::string g_clipboardText;

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    if (text == nullptr)
    {
        return 0;
    }
    const std::string narrowText = compat::WideToUtf8(text);
    const std::string narrowCaption = compat::WideToUtf8(caption != nullptr ? caption : L"Error");
    std::fprintf(stderr, "%s: %s\n", narrowCaption.c_str(), narrowText.c_str());
    std::fflush(stderr);
    if (compat::IsHeadlessVideo())
    {
        return IDOK;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & 0xF0) == MB_ICONERROR)
    {
        flags = SDL_MESSAGEBOX_ERROR;
    }
    else if ((type & 0xF0) == MB_ICONWARNING)
    {
        flags = SDL_MESSAGEBOX_WARNING;
    }
    SDL_ShowSimpleMessageBox(flags, narrowCaption.c_str(), narrowText.c_str(),
                             IsWindow(owner) ? compat::SdlWindowOf(owner) : nullptr);
    return IDOK;
}

BOOL OpenClipboard(HWND)
{
    if (g_clipboardOpen)
    {
        return FALSE;
    }
    g_clipboardOpen = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!g_clipboardOpen)
    {
        return FALSE;
    }
    g_clipboardOpen = false;
    g_clipboardText.clear();
    return TRUE;
}

HANDLE GetClipboardData(UINT format)
{
    if (!g_clipboardOpen || format != CF_TEXT || !compat::detail::VideoStarted() ||
        SDL_HasClipboardText() != SDL_TRUE)
    {
        return nullptr;
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
    {
        return nullptr;
    }
    g_clipboardText = text;
    SDL_free(text);
    return g_clipboardText.data();
}

void* GlobalLock(HGLOBAL memory)
{
    return memory;
}

BOOL GlobalUnlock(HGLOBAL)
{
    return TRUE;
}
