/*
 * Turns the input a person gives the driver's game into PlayScript steps, writing a WaitVar gate
 * after each action. AfterFrame runs once a frame: it first drains the tapped SDL events into
 * steps, then compares the driver's variables with the previous frame's to find the latest change.
 * Emit opens an action, and CloseAction later writes its gate from the change seen since then.
 * Typed text is held in m_typed and flushed as one Type step before any other step. Finish must
 * run before Text so that the last typing and the last gate are written.
 */
#include "tests/support/playthrough/PlayRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GUIWindow.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

namespace TestSupport
{

namespace
{

// A layer larger than this (a quarter of the screen) is a background: its
// centre is not where the player clicked.
constexpr float kSmallLayerArea = 1024.0f * 768.0f / 4.0f;
// Set from the first frame on; its value is the fallback gate.
constexpr const char* kSteadyVariable = "_engine_game_logic_state";
// The same virtual screen that PlayScript checks Move points against, so every point clamped by
// Point reads back.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

const char* ButtonName(int button)
{
    // SDL numbers its buttons 1 left, 2 middle and 3 right; any other number is written as left.
    return button == 3 ? "right" : button == 2 ? "middle" : "left";
}

} // namespace

PlayRecorder::PlayRecorder(PlaythroughDriver& driver) : m_driver(driver) {}

void PlayRecorder::AfterFrame()
{
    // The frame's input first: the changes it shows answer that input.
    for (const TappedEvent& event : m_tap.Take())
    {
        switch (event.kind)
        {
        case TappedEvent::Kind::Motion:
            m_mouseX = event.x;
            m_mouseY = event.y;
            break;
        // A press ends any typing in progress and notes the layer under it, so the release can
        // tell a click on that layer from a drag.
        case TappedEvent::Kind::ButtonDown:
            FlushText();
            m_mouseX = event.x;
            m_mouseY = event.y;
            m_pressed = HitUnderMouse();
            m_pressedButton = event.button;
            m_pressedX = event.x;
            m_pressedY = event.y;
            break;
        case TappedEvent::Kind::ButtonUp:
        {
            // A release of a button other than the one held makes no step; with none held
            // m_pressedButton is 0, which no event carries, so a stray release is dropped too.
            if (m_pressedButton != event.button)
                break;
            FlushText();
            m_mouseX = event.x;
            m_mouseY = event.y;
            const std::optional<Hit> released = HitUnderMouse();
            // Only a left click that starts and ends on the same small layer becomes ClickLayer. A
            // press over nothing or over a large layer, or a release over another layer, is
            // replayed as raw input.
            if (event.button == 1 && m_pressed && released && m_pressed->small &&
                m_pressed->scene == released->scene && m_pressed->path == released->path)
            {
                Emit(PlayStep::Kind::ClickLayer, {released->scene, released->path});
            }
            else
            {
                // Each raw step is its own action with its own gate. The steps emitted in this
                // frame see no variable change between them, so all but the last fall back to the
                // steady-variable gate of one frame.
                Emit(PlayStep::Kind::Move, Point(m_pressedX, m_pressedY));
                Emit(PlayStep::Kind::Down, {ButtonName(event.button)});
                // A release where the press was adds no second Move: a press and release at (200,
                // 300) give Move, Down, Up.
                if (event.x != m_pressedX || event.y != m_pressedY)
                    Emit(PlayStep::Kind::Move, Point(event.x, event.y));
                Emit(PlayStep::Kind::Up, {ButtonName(event.button)});
            }
            m_pressedButton = 0;
            m_pressed.reset();
            break;
        }
        case TappedEvent::Kind::KeyDown:
        {
            const auto& names = PlayScript::KeyNames();
            // Keys the script cannot name are dropped.
            if (std::find(names.begin(), names.end(), event.text) == names.end())
                break;
            // Letters, digits and the space bar arrive as typing too.
            if (event.text.size() == 1 || event.text == "Space")
                break;
            FlushText();
            Emit(PlayStep::Kind::Key, {event.text});
            break;
        }
        // Text is only collected here; it becomes one Type step at the next press, release, key,
        // restart, screenshot or finish.
        case TappedEvent::Kind::Text:
            m_typed += event.text;
            break;
        }
    }

    // The variables are compared after the input, so a change seen this frame counts toward the
    // action just emitted. When several change, the last one in the map's name order wins.
    std::map<std::string, std::string> now = m_driver.Variables();
    for (const auto& [name, value] : now)
    {
        const auto before = m_variables.find(name);
        if (before == m_variables.end() || before->second != value)
            m_lastChange = std::make_pair(name, value);
    }
    // A variable that has vanished is gated on the empty string, which Format writes as "".
    for (const auto& [name, value] : m_variables)
        if (!now.contains(name))
            m_lastChange = std::make_pair(name, std::string());
    m_variables = std::move(now);
}

void PlayRecorder::NoteRestart()
{
    FlushText();
    Emit(PlayStep::Kind::Restart, {});
}

void PlayRecorder::NoteScreenshot(const std::string& name)
{
    FlushText();
    CloseAction();
    PlayStep step;
    step.kind = PlayStep::Kind::Screenshot;
    step.arguments = {name};
    m_steps.push_back(std::move(step));
}

void PlayRecorder::Finish()
{
    FlushText();
    CloseAction();
}

std::string PlayRecorder::Text() const
{
    std::string text = "# Recorded play: each action, then the change that answered it.\n";
    for (const PlayStep& step : m_steps)
        text += PlayScript::Format(step) + "\n";
    return text;
}

std::optional<PlayRecorder::Hit> PlayRecorder::HitUnderMouse() const
{
    // The most specific layer hovered in any scene: the smallest.
    std::optional<Hit> best;
    float bestArea = 0.0f;
    for (const auto& [name, scene] : m_driver.Scenes())
    {
        const SceneTools::SceneLayerContainer& layers = scene->GetLayers();
        // Scenes where nothing is hovered, or the hovered path is empty, offer no hit.
        if (!layers.IsHovered() || layers.GetHoveredPath().empty())
            continue;
        const SceneTools::SceneLayer* layer = scene->GetLayer(layers.GetHoveredPath());
        if (layer == nullptr || layer->GetMouseControl() == nullptr)
            continue;
        const ZephraEngine::Vector2& size = layer->GetMouseControl()->GetSize();
        const float area = std::abs(size.x * size.y);
        // On equal areas the scene found first in the driver's Scenes order is kept.
        if (!best || area < bestArea)
        {
            // For example, a 200 x 100 control has area 20000, below 196608, so it counts as
            // small.
            best = Hit{name, layers.GetHoveredPath(), area < kSmallLayerArea};
            bestArea = area;
        }
    }
    return best;
}

void PlayRecorder::Emit(PlayStep::Kind kind, std::vector<std::string> arguments)
{
    // Closing first puts the previous action's gate ahead of this step in the list.
    CloseAction();
    PlayStep step;
    step.kind = kind;
    step.arguments = std::move(arguments);
    m_steps.push_back(std::move(step));
    m_actionOpen = true;
    m_actionFrame = m_driver.GetFrameCount();
    // Cleared so that only changes made after this action can become its gate.
    m_lastChange.reset();
}

void PlayRecorder::CloseAction()
{
    if (!m_actionOpen)
        return;
    m_steps.push_back(Gate());
    m_actionOpen = false;
}

PlayStep PlayRecorder::Gate() const
{
    PlayStep gate;
    gate.kind = PlayStep::Kind::WaitVar;
    if (m_lastChange)
    {
        // Twice the player's pace and a second more: a slower machine passes.
        const std::uint64_t frames = 2 * (m_driver.GetFrameCount() - m_actionFrame) + 60;
        gate.arguments = {m_lastChange->first, m_lastChange->second, std::to_string(frames)};
        return gate;
    }
    const auto steady = m_variables.find(kSteadyVariable);
    // With no change seen, the gate waits one frame for the steady variable to hold the value it
    // holds now, or "" if it is not set.
    gate.arguments = {kSteadyVariable, steady == m_variables.end() ? "" : steady->second, "1"};
    return gate;
}

void PlayRecorder::FlushText()
{
    if (m_typed.empty())
        return;
    std::string typed;
    // The buffer is emptied before Emit, so the next action starts with no text held.
    typed.swap(m_typed);
    Emit(PlayStep::Kind::Type, {typed});
}

std::vector<std::string> PlayRecorder::Point(int windowX, int windowY) const
{
    float x = 0.0f;
    float y = 0.0f;
    m_driver.FromWindow(windowX, windowY, x, y);
    // For example, x 1023.6 rounds to 1024 and is clamped to 1023, so a point on the window's edge
    // still passes CheckArguments.
    const long column = std::clamp(std::lround(x), 0L, long(kScreenWidth - 1));
    const long row = std::clamp(std::lround(y), 0L, long(kScreenHeight - 1));
    return {std::to_string(column), std::to_string(row)};
}

} // namespace TestSupport
