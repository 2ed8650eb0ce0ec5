/*
 * Shows the game's mouse cursor either as one of several registered GUI windows moved to the mouse
 * each frame, or as the system pointer, chosen by a configuration flag that the configuration
 * writes directly into m_customWanted. SetCursor selects an entry by id, SetVisible and IsVisible
 * route to the current window or to the system pointer depending on the mode in use, and Update
 * applies mode changes, the system cursor resource and the window position. Until a custom window
 * is current, every visibility call goes to the system pointer.
 */
#include "tools/GUIGameCursorBase.h"

#include <string>

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"

using ZephraEngine::GUIWindow;

namespace GUITools
{

GUIGameCursorBase::GUIGameCursorBase(GUIWindow* owner) : m_owner(owner)
{
    // Binds the bool setting to m_customWanted with default "1", so the value may already be set
    // when m_customInUse copies it next.
    ZephraEngine::Config::instance->AddVariable(
        kCustomCursorsVariable, ZephraEngine::CONFIG_TYPE_BOOL, true, &m_customWanted, "1", true);
    m_customInUse = m_customWanted;
    SetSystemCursorVisible(false);
}

GUIGameCursorBase::~GUIGameCursorBase()
{
    // Cleared first so that nothing refers to an entry whose window is about to be deleted.
    m_current = nullptr;
    for (auto& [id, entry] : m_cursors)
        DestroyWindow(entry.record->window);
    // Persists the setting's current value.
    ZephraEngine::Config::instance->StoreValue(kCustomCursorsVariable);
}

void GUIGameCursorBase::DestroyWindow(GUIWindow* window)
{
    ZephraEngine::GUIManager* gui = ZephraEngine::GUIManager::instance;
    // Taken out of the GUI's window list and modal set before deletion, so neither keeps a pointer
    // to the freed window.
    gui->GetWindows().Remove(window);
    gui->RemoveModal(window);
    delete window;
}

void GUIGameCursorBase::AddCursor(GUIWindow* window, const ZephraEngine::Vector2& hotSpot,
                                  std::uint32_t id, std::int32_t resourceId)
{
    if (m_cursors.contains(id))
    {
        // The caller still owns the window it offered: leave it as it is.
        ZephraEngine::MessageManager::instance->Error(
            L"(GUIGameCursorBase::AddCursor): The cursor id " + std::to_wstring(id) +
            L" is taken already");
        return;
    }
    // Hidden until SetCursor selects it and it is made visible.
    window->SetVisible(false);
    Entry entry;
    entry.resourceId = resourceId;
    entry.record = std::make_unique<CursorRecord>(CursorRecord{window, hotSpot});
    m_cursors.emplace(id, std::move(entry));
}

void GUIGameCursorBase::SetCursor(std::int32_t id)
{
    // A repeated id returns at once; otherwise the id is recorded before it is checked, so Update
    // treats even a rejected id as a new request.
    if (id == m_requestedId)
        return;
    m_requestedId = id;
    const auto found = m_cursors.find(static_cast<std::uint32_t>(id));
    if (id < 0 || found == m_cursors.end())
        return;
    Entry* previous = m_current;
    // Only a shown custom cursor needs the swap: hide the old window, switch, show the new one, so
    // the visible state carries over; with no previous entry the system pointer was showing and
    // nothing is swapped.
    const bool swapWindows = m_customInUse && previous != nullptr && IsVisible();
    if (swapWindows)
        SetVisible(false);
    m_current = &found->second;
    if (swapWindows)
        SetVisible(true);
}

void GUIGameCursorBase::SetVisible(bool visible)
{
    if (m_customInUse && m_current != nullptr)
    {
        m_current->record->window->SetVisible(visible);
        return;
    }
    SetSystemCursorVisible(visible);
}

bool GUIGameCursorBase::IsVisible() const
{
    if (m_customInUse && m_current != nullptr)
        return m_current->record->window->IsOwnVisible();
    // In system mode, or with no current entry, visibility is the controls' show flag.
    return ZephraEngine::Controls::instance->GetShowSystemCursor();
}

void GUIGameCursorBase::SetSystemCursorVisible(bool visible)
{
    ZephraEngine::Controls::instance->SetShowSystemCursor(visible);
    if (visible)
        ZephraEngine::Controls::ShowSystemCursorNow();
    else
        ZephraEngine::Controls::HideSystemCursorNow();
}

bool GUIGameCursorBase::Update()
{
    if (!IsVisible())
        return false;

    // The setting writes into m_customWanted; a change shows as a difference,
    // without a lookup every frame.
    if (m_customWanted != m_customInUse)
    {
        // Hidden under the old mode and shown under the new one, e.g. turning custom cursors off
        // hides the window and shows the system pointer.
        SetVisible(false);
        m_customInUse = m_customWanted;
        SetVisible(true);
    }

    if (m_requestedId != m_appliedId)
    {
        // The current entry's system cursor resource is passed on only when a platform window
        // exists.
        m_appliedId = m_requestedId;
        if (m_current != nullptr && ZephraEngine::Window::instance != nullptr)
            ZephraEngine::Window::instance->SetCursor(m_current->resourceId);
    }

    if (m_current != nullptr)
    {
        GUIWindow* window = m_current->record->window;
        const ZephraEngine::Vector2 cursor =
            ZephraEngine::GUIManager::instance->GetCursorPosition();
        const ZephraEngine::Vector2& hotSpot = m_current->record->hotSpot;
        // E.g. mouse at (100, 200), hot spot (4, 6) and window height 32 give position (104, 174).
        window->SetPosition({cursor.x + hotSpot.x, cursor.y + hotSpot.y - window->GetSize().y});
    }

    // Without a cursor of its own the pointer stays, or there would be none.
    if (m_customInUse && m_current != nullptr &&
        ZephraEngine::Controls::instance->GetShowSystemCursor())
        SetSystemCursorVisible(false);
    return true;
}

} // namespace GUITools
