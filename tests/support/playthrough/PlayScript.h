#pragma once

// A recorded playthrough: one step a line, each action followed by a WaitVar
// gate that says when the game has answered it. Reading lints the whole file
// and names the file and line of the first fault.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport
{

class PlayScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct PlayStep
{
    enum class Kind
    {
        // Actions: input pushed before the next frames, or the game rebuilt.
        ClickLayer,
        Type,
        Key,
        Move,
        Down,
        Up,
        Restart,
        // Gates: frames until a variable holds a value, or a number of frames
        // where nothing shows the end (a film that blocks input).
        WaitVar,
        Wait,
        // A check: the screen against a golden picture.
        Screenshot,
    };

    Kind kind = Kind::WaitVar;
    // The arguments as written, quotes and escapes removed.
    std::vector<std::string> arguments;
    std::size_t line = 0;

    bool IsAction() const { return kind < Kind::WaitVar; }
};

class PlayScript
{
public:
    // Throws PlayScriptError ("<name>:<line>: <fault>") on the first fault.
    static PlayScript Parse(const std::string& text, const std::string& name);
    static PlayScript Read(const std::filesystem::path& path);

    // A step as a line of the file (the recorder's output, read back alike).
    static std::string Format(const PlayStep& step);
    static const char* KindName(PlayStep::Kind kind);
    // Key names Key accepts (SDL's names of the keys a player uses).
    static const std::vector<std::string>& KeyNames();

    const std::string& GetName() const { return m_name; }
    const std::deque<PlayStep>& GetSteps() const { return m_steps; }
    // "<name>:<line>" for messages about a step.
    std::string Where(const PlayStep& step) const;

private:
    std::string m_name;
    std::deque<PlayStep> m_steps;
};

} // namespace TestSupport
