#include "engine/platform/SaveNotice.h"

#include <atomic>

#include "engine/platform/Window.h"

namespace ZephraEngine
{

namespace
{

std::atomic<bool> g_notSaved{false};
std::atomic<bool> g_damaged{false};

} // namespace

std::wstring SaveNotice::Describe(const FileError& error)
{
    return error.GetTextWithCause();
}

void SaveNotice::NotSaved(const FileError& error)
{
    if (g_notSaved.exchange(true))
        return;
    const std::wstring cause = error.GetCauseText();
    std::wstring text = L"Your progress could not be saved";
    text += cause.empty() ? L"." : L" (" + cause + L").";
    text += L" The progress saved before is kept.";
    ShowWarningMessage(text, L"Progress not saved");
}

void SaveNotice::Damaged(const std::wstring& text)
{
    if (!g_damaged.exchange(true))
        ShowWarningMessage(text, L"Saved game damaged");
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
    g_notSaved = false;
    g_damaged = false;
}

} // namespace ZephraEngine
