/*
 * Shows each kind of save trouble to the player once per run, using an atomic flag per kind that
 * is set on the first call. A damaged-save notice can instead be parked, behind a mutex, until
 * ShowHeld shows it. Reset clears both flags and anything held.
 */
#include "engine/platform/SaveNotice.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "engine/platform/Window.h"

namespace ZephraEngine
{

namespace
{

constexpr const wchar_t* kDamagedCaption = L"Saved game damaged";

std::atomic<bool> g_notSaved{false};
std::atomic<bool> g_damaged{false};
std::mutex g_heldMutex;
bool g_holding = false;
std::optional<std::wstring> g_held;

} // namespace

std::wstring SaveNotice::Describe(const FileError& error)
{
    return error.GetTextWithCause();
}

void SaveNotice::NotSaved(const FileError& error)
{
    // exchange returns the old value, so only the first failure of a run builds the box, even when
    // two threads report one at once.
    if (g_notSaved.exchange(true))
        return;
    const std::wstring cause = error.GetCauseText();
    std::wstring text = L"Your progress could not be saved";
    // A cause of "disk full" gives "...could not be saved (disk full)."; an empty cause ends the
    // sentence with a plain period.
    text += cause.empty() ? L"." : L" (" + cause + L").";
    text += L" The progress saved before is kept.";
    ShowWarningMessage(text, L"Progress not saved");
}

void SaveNotice::Damaged(const std::wstring& text)
{
    // The flag is set before the hold is checked, so a held notice already counts for WasDamaged,
    // and later calls never replace the held text.
    if (g_damaged.exchange(true))
        return;
    {
        const std::lock_guard<std::mutex> lock(g_heldMutex);
        if (g_holding)
        {
            g_held = text;
            return;
        }
    }
    ShowWarningMessage(text, kDamagedCaption);
}

void SaveNotice::Hold()
{
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    g_holding = true;
}

void SaveNotice::ShowHeld()
{
    std::optional<std::wstring> held;
    {
        const std::lock_guard<std::mutex> lock(g_heldMutex);
        g_holding = false;
        // The swap leaves g_held empty, so a second ShowHeld shows nothing.
        held.swap(g_held);
    }
    // The box waits for the player: no lock is kept over it.
    if (held.has_value())
        ShowWarningMessage(*held, kDamagedCaption);
}

bool SaveNotice::WasNotSaved()
{
    return g_notSaved.load();
}

bool SaveNotice::WasDamaged()
{
    return g_damaged.load();
}

void SaveNotice::Reset()
{
    // The flags are atomics and are cleared outside the lock; only the hold state needs the mutex.
    g_notSaved = false;
    g_damaged = false;
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    g_holding = false;
    g_held.reset();
}

} // namespace ZephraEngine
