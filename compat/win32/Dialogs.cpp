#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

#include "compat/win32/Clock.h"
#include "compat/win32/TerminationSignals.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/Win32Dialogs.h"
#include "compat/win32/WindowSystem.h"
#include "compat/win32/WindowSystemLocal.h"

namespace
{

bool g_clipboardOpen = false;
std::string g_clipboardText;

constexpr std::uint32_t kPollMilliseconds = 20;
constexpr int kPollsAfterEnding = 50;

struct BoxRun
{
    Uint32 flags = 0;
    std::string caption;
    std::string text;
    SDL_Window* owner = nullptr;
    std::atomic<pid_t> thread{0};
    std::atomic<bool> done{false};
};

// SDL shows the box from a child process of the calling thread (a fork on
// X11, zenity on Wayland); killing those children closes it.
void EndBoxProcesses(pid_t thread)
{
    std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
    pid_t child = 0;
    while (children >> child)
        kill(child, SIGKILL);
}

int SDLCALL RunBox(void* data)
{
    const std::unique_ptr<std::shared_ptr<BoxRun>> held(
        static_cast<std::shared_ptr<BoxRun>*>(data));
    BoxRun& run = **held;
    run.thread.store(static_cast<pid_t>(syscall(SYS_gettid)));
    SDL_ShowSimpleMessageBox(run.flags, run.caption.c_str(), run.text.c_str(), run.owner);
    run.done.store(true);
    return 0;
}

// SDL's box blocks its caller until it is answered; it runs on a thread of
// its own so that a termination request can close it. An SDL thread: SDL
// frees its per-thread error text only for the threads it made.
void ShowBoxUntilAnsweredOrTerminated(Uint32 flags, const std::string& caption,
                                      const std::string& text, SDL_Window* owner)
{
    auto run = std::make_shared<BoxRun>();
    run->flags = flags;
    run->caption = caption;
    run->text = text;
    run->owner = owner;
    auto* held = new std::shared_ptr<BoxRun>(run);
    SDL_Thread* box = SDL_CreateThread(&RunBox, "message box", held);
    if (box == nullptr)
    {
        delete held;
        return;
    }
    while (!run->done.load() && compat::TerminationSignals::Requested() == 0)
        compat::SleepMilliseconds(kPollMilliseconds);
    for (int poll = 0; !run->done.load() && poll < kPollsAfterEnding; ++poll)
    {
        if (const pid_t thread = run->thread.load(); thread != 0)
            EndBoxProcesses(thread);
        compat::SleepMilliseconds(kPollMilliseconds);
    }
    // A box that would not close is left to end with the process.
    if (run->done.load())
        SDL_WaitThread(box, nullptr);
    else
        SDL_DetachThread(box);
}

// The text as one line: a log reader matches a line at a time.
std::string OneLine(std::string text)
{
    for (char& c : text)
    {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    if (text == nullptr)
    {
        return 0;
    }
    const std::string narrowText = compat::WideToUtf8(text);
    const std::string narrowCaption = compat::WideToUtf8(caption != nullptr ? caption : L"Error");
    std::fprintf(stderr, "%s: %s\n", OneLine(narrowCaption).c_str(), OneLine(narrowText).c_str());
    std::fflush(stderr);
    if (compat::IsHeadlessVideo() || compat::TerminationSignals::Requested() != 0)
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
    ShowBoxUntilAnsweredOrTerminated(flags, narrowCaption, narrowText,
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
