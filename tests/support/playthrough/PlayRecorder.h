#pragma once

// Writes down a human's play in the playthrough form: clicks on small layers
// as ClickLayer, other mouse input as Move/Down/Up, typing and named keys.
// Each action's gate is the last variable the game changed before the next
// action, so the recording replays at the game's pace, not the player's.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/platform/SdlEventTap.h"
#include "tests/support/playthrough/PlayScript.h"

namespace TestSupport
{

class PlaythroughDriver;

class PlayRecorder
{
public:
    explicit PlayRecorder(PlaythroughDriver& driver);

    // Call after each frame of the driver's game.
    void AfterFrame();
    // Notes the game rebuilt over the same folders.
    void NoteRestart();
    // A screenshot step at this point.
    void NoteScreenshot(const std::string& name);
    // Ends the recording: the typing and the last action's gate are written.
    void Finish();
    // The recording as the file's text.
    std::string Text() const;

private:
    struct Hit
    {
        std::string scene;
        std::string path;
        // Small enough that its centre stands for the point clicked.
        bool small = false;
    };

    std::optional<Hit> HitUnderMouse() const;
    void Emit(PlayStep::Kind kind, std::vector<std::string> arguments);
    void CloseAction();
    PlayStep Gate() const;
    void FlushText();
    std::vector<std::string> Point(int windowX, int windowY) const;

    PlaythroughDriver& m_driver;
    SdlEventTap m_tap;
    std::vector<PlayStep> m_steps;
    // The last action, waiting for the change that becomes its gate.
    bool m_actionOpen = false;
    std::uint64_t m_actionFrame = 0;
    std::optional<std::pair<std::string, std::string>> m_lastChange;
    std::map<std::string, std::string> m_variables;
    std::string m_typed;
    int m_mouseX = 0;
    int m_mouseY = 0;
    std::optional<Hit> m_pressed;
    int m_pressedButton = 0;
    int m_pressedX = 0;
    int m_pressedY = 0;
};

} // namespace TestSupport
