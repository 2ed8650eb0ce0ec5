#pragma once

// One entry of the hidden-object list: a group's label in its colour, a
// pulse when an item of the group arrives, and a stroke once the group is
// complete.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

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

namespace VovizUrozez
{
class Group;
}

namespace TheGame
{

class GroupTitle
{
public:
    enum State : std::int32_t
    {
        STATE_IDLE = 0,
        STATE_SWELL = 1,
        STATE_FADE_OUT = 2,
        STATE_FADE_IN = 3,
        STATE_SETTLE = 4,
        STATE_FINISHED = 5,
        STATE_NEW = 6,
    };
    static constexpr float kPhaseSpeed = 1.7f;
    static constexpr float kDoneAlpha = 0.4f;
    static constexpr float kStrokeFps = 40.0f;

    // Draws one value of the engine's generator for the stroke.
    GroupTitle(VovizUrozez::Group& group, const ZephraEngine::Vector2& place,
               const ZephraEngine::Vector2& size, ZephraEngine::GUIWindow* parent,
               GameTools::DataKeeper& keeper, GameTools::SoundCatalogue* sounds);
    virtual ~GroupTitle();

    GroupTitle(const GroupTitle&) = delete;
    GroupTitle& operator=(const GroupTitle&) = delete;

    void Update(bool paused);
    // An item of the group has landed: the pulse starts over.
    void StartPulse();
    // The absolute centre of the label.
    ZephraEngine::Vector2 GetCentre() const;

    void SetColour(const ZephraEngine::Color& colour) { m_colour = colour; }
    const ZephraEngine::Color& GetColour() const { return m_colour; }
    std::int32_t GetState() const { return m_state; }
    float GetPhaseTime() const { return m_phaseTime; }
    bool IsCrossed() const { return m_crossed; }
    bool HasLanded() const { return m_landed; }
    VovizUrozez::Group& GetGroup() const { return m_group; }
    ZephraEngine::GUIWindow* GetWindow() const { return m_window; }
    ZephraEngine::GUITextLabel* GetLabel() const { return m_label; }
    GameTools::Sprite2D& GetCrossOut() const { return *m_crossOut; }
    std::uint32_t GetStroke() const { return m_stroke; }
    // What the label shows, its scale and colour, as last set.
    const std::wstring& GetShownText() const { return m_shownText; }
    float GetShownScale() const { return m_shownScale; }
    const ZephraEngine::Color& GetShownColour() const { return m_shownColour; }

private:
    bool ItemsRemain() const;
    // Touches the label only for values that changed.
    void Show(const std::wstring& text, float scale, const ZephraEngine::Color& colour);

    VovizUrozez::Group& m_group;
    GameTools::SoundCatalogue* m_sounds;
    ZephraEngine::Vector2 m_size;
    std::int32_t m_state = STATE_NEW;
    std::wstring m_text;
    ZephraEngine::Color m_colour;
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::uint32_t m_stroke = 0;
    std::unique_ptr<GameTools::Sprite2D> m_crossOut;
    ZephraEngine::GUITextLabel* m_label = nullptr;
    bool m_crossed = false;
    bool m_landed = false;
    float m_phaseTime = 0.0f;
    std::wstring m_shownText;
    float m_shownScale = 1.0f;
    ZephraEngine::Color m_shownColour;
};

} // namespace TheGame
