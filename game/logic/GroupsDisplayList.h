/*
 * Declares the group strip's state: references to the group manager and scene variables given at
 * construction, owned title entries and background sprite, raw pointers to its GUI windows and
 * label, and a slide state and position with a BounceCurve built from kOvershoot and
 * kHiddenOffset. The getters expose this state for reading, though GetGroups hands out a mutable
 * reference. Copying is deleted because the object owns its titles and background through
 * unique_ptr and binds references.
 */
#pragma once

// The paper strip of a hidden-object search: one entry per group of the
// location, four columns by up to three rows, sliding in on a bounce.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/logic/BounceCurve.h"

namespace ZephraEngine
{
class GUITextLabel;
class GUIWindow;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
class Sprite2D;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace VovizUrozez
{
class Group;
class GroupManager;
} // namespace VovizUrozez

namespace TheGame
{

class GroupTitle;

class GroupsDisplayList
{
public:
    // Stored in m_slideState as a plain int32, so GetSlideState returns the raw number rather than
    // the enum.
    enum SlideState : std::int32_t
    {
        SLIDE_IN = 0,
        SLIDE_SHOWN = 1,
        SLIDE_OUT = 2,
        SLIDE_HIDDEN = 3,
    };
    // Twelve slots are kColumns 4 times three rows, the largest number of groups the constructor
    // accepts.
    static constexpr std::int32_t kSlots = 12;
    static constexpr std::int32_t kColumns = 4;
    static constexpr float kEntryWidth = 165.0f;
    static constexpr float kEntryHeight = 20.0f;
    static constexpr float kSlideSpeed = 3.0f;
    static constexpr float kOvershoot = 5.0f;
    static constexpr float kHiddenOffset = -100.0f;

    // More groups than kSlots is fatal.
    GroupsDisplayList(ZephraEngine::GUIWindow* parent, GameTools::SoundCatalogue* sounds,
                      GameTools::DataKeeper& keeper, const GUITools::GUITextTool& textTool,
                      VovizUrozez::GroupManager& groups,
                      SceneTools::SceneVariableManager& variables);
    virtual ~GroupsDisplayList();

    GroupsDisplayList(const GroupsDisplayList&) = delete;
    GroupsDisplayList& operator=(const GroupsDisplayList&) = delete;

    void Update(bool paused);
    // Null when no entry shows the group.
    GroupTitle* FindTitle(const VovizUrozez::Group& group) const;

    // Only records the flag; it changes neither the slide state nor the position.
    void SetShown(bool shown) { m_shown = shown; }
    std::int32_t GetSlotCount() const { return m_slotCount; }
    const std::vector<std::unique_ptr<GroupTitle>>& GetTitles() const { return m_titles; }
    // A const getter can still return a mutable reference because the member is itself a
    // reference.
    VovizUrozez::GroupManager& GetGroups() const { return m_groups; }
    float GetPosition() const { return m_position; }
    std::int32_t GetSlideState() const { return m_slideState; }
    ZephraEngine::GUIWindow* GetSlider() const { return m_slider; }
    ZephraEngine::GUIWindow* GetHitArea() const { return m_hitArea; }
    const BounceCurve& GetCurve() const { return m_curve; }

private:
    void RefreshColour(GroupTitle& title) const;

    VovizUrozez::GroupManager& m_groups;
    SceneTools::SceneVariableManager& m_variables;
    ZephraEngine::GUIWindow* m_container = nullptr;
    ZephraEngine::GUIWindow* m_hitArea = nullptr;
    ZephraEngine::GUIWindow* m_slider = nullptr;
    // The background sprite and the titles are owned and die with the list; the window and label
    // pointers are not released through these members.
    std::unique_ptr<GameTools::Sprite2D> m_background;
    ZephraEngine::GUIWindow* m_titlesParent = nullptr;
    ZephraEngine::GUITextLabel* m_titleLabel = nullptr;
    std::int32_t m_slotCount = 0;
    std::vector<std::unique_ptr<GroupTitle>> m_titles;
    // Starts at 1.0 together with SLIDE_HIDDEN.
    float m_position = 1.0f;
    std::int32_t m_slideState = SLIDE_HIDDEN;
    // Initialised from the class constants before the constructor body runs.
    BounceCurve m_curve{kOvershoot, kHiddenOffset};
    bool m_shown = false;
};

} // namespace TheGame
