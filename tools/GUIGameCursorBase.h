#pragma once

// The mouse cursor as a GUI window that follows the mouse (custom cursors) or
// as the system cursor, switched at run time by "ui_custom_cursors". The game
// registers a window, a hot spot and a system cursor resource per cursor id
// and selects cursors by id; Update runs once a frame.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Vector2.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GUITools
{

class GUIGameCursorBase
{
public:
    struct CursorRecord
    {
        ZephraEngine::GUIWindow* window = nullptr;
        ZephraEngine::Vector2 hotSpot;
    };

    struct Entry
    {
        std::int32_t resourceId = 0;
        std::unique_ptr<CursorRecord> record;
    };

    static constexpr const char* kCustomCursorsVariable = "ui_custom_cursors";

    // owner: the parent window of the cursor windows. Needs the configuration,
    // the controls and the GUI manager. Starts hidden.
    explicit GUIGameCursorBase(ZephraEngine::GUIWindow* owner);
    // Deletes the cursor windows; the setting keeps its value.
    virtual ~GUIGameCursorBase();

    GUIGameCursorBase(const GUIGameCursorBase&) = delete;
    GUIGameCursorBase& operator=(const GUIGameCursorBase&) = delete;

    // False (and nothing done) while the cursor is hidden.
    virtual bool Update();
    virtual void SetVisible(bool visible);

    // Takes window (hidden from now on) as the cursor id; the window's
    // upper-left corner sits at the mouse point moved by hotSpot. An id
    // registered already keeps its first window; the one offered stays the
    // caller's, untouched, and the duplicate is logged.
    void AddCursor(ZephraEngine::GUIWindow* window, const ZephraEngine::Vector2& hotSpot,
                   std::uint32_t id, std::int32_t resourceId);
    // An id that is not registered leaves the current cursor shown.
    void SetCursor(std::int32_t id);
    bool IsVisible() const;

    ZephraEngine::GUIWindow* GetOwner() const { return m_owner; }
    bool IsCustomInUse() const { return m_customInUse; }
    std::int32_t GetRequestedId() const { return m_requestedId; }
    std::int32_t GetAppliedId() const { return m_appliedId; }
    const Entry* GetCurrentEntry() const { return m_current; }
    const std::map<std::uint32_t, Entry>& GetCursors() const { return m_cursors; }

private:
    void SetSystemCursorVisible(bool visible);
    static void DestroyWindow(ZephraEngine::GUIWindow* window);

    ZephraEngine::GUIWindow* m_owner = nullptr;
    bool m_customWanted = true;
    bool m_customInUse = true;
    std::map<std::uint32_t, Entry> m_cursors;
    std::int32_t m_requestedId = -1;
    std::int32_t m_appliedId = -1;
    Entry* m_current = nullptr;
};

} // namespace GUITools
