/*
 * Reads, checks and writes the line form of a playthrough. Parse splits each line into words with
 * SplitWords and looks up the first word in kKinds for its argument count. It then checks the
 * arguments with CheckArguments and requires each action to be followed at once by a WaitVar or
 * Wait gate. Format is the reverse for one step: it quotes any word that SplitWords would
 * otherwise split, treat as a comment or lose. The first fault of any kind throws PlayScriptError
 * with the file name and line.
 */
#include "tests/support/playthrough/PlayScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace TestSupport
{

namespace
{

// One row per step kind: its name in the file, the range of its argument count, and the usage
// shown when the count is wrong.
struct KindInfo
{
    PlayStep::Kind kind;
    const char* name;
    std::size_t minArguments;
    std::size_t maxArguments;
    const char* usage;
};

// Lists each Kind exactly once, so a lookup by kind always finds a row.
constexpr std::array<KindInfo, 10> kKinds = {{
    {PlayStep::Kind::ClickLayer, "ClickLayer", 2, 2, "ClickLayer <scene> <layer path>"},
    {PlayStep::Kind::Type, "Type", 1, 1, "Type \"<text>\""},
    {PlayStep::Kind::Key, "Key", 1, 1, "Key <key name>"},
    {PlayStep::Kind::Move, "Move", 2, 2, "Move <x> <y>"},
    {PlayStep::Kind::Down, "Down", 0, 1, "Down [left|middle|right]"},
    {PlayStep::Kind::Up, "Up", 0, 1, "Up [left|middle|right]"},
    {PlayStep::Kind::Restart, "Restart", 0, 0, "Restart"},
    {PlayStep::Kind::WaitVar, "WaitVar", 3, 3, "WaitVar <name> <value> <max frames>"},
    {PlayStep::Kind::Wait, "Wait", 1, 1, "Wait <frames>"},
    {PlayStep::Kind::Screenshot, "Screenshot", 1, 1, "Screenshot <name>"},
}};

// The GUI's virtual screen, where Move points lie.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// More frames than any gate needs: over four hours at 60 a second.
constexpr long kMaxGateFrames = 1000000;

const KindInfo& InfoOf(PlayStep::Kind kind)
{
    // The result is dereferenced unchecked; that holds because the table lists each Kind.
    return *std::find_if(kKinds.begin(), kKinds.end(),
                         [kind](const KindInfo& info) { return info.kind == kind; });
}

bool IsNameCharacter(char c)
{
    // Only ASCII letters, digits and underscore, so a name holds no blank, quote, slash or '#'.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsName(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsNameCharacter);
}

bool ParseNumber(const std::string& text, long& value)
{
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank or '+'. The ptr check rejects trailing text such as
    // "12px", and a value out of the range of long sets ec.
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        // The lead byte gives the sequence length and its payload bits; a stray continuation byte
        // (10xxxxxx) or a lead of 11111xxx fails.
        if (lead < 0x80)
            length = 1, code = lead;
        else if ((lead & 0xE0) == 0xC0)
            length = 2, code = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, code = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, code = lead & 0x07;
        else
            return false;
        // A sequence cut off by the end of the text fails.
        if (i + length > text.size())
            return false;
        for (std::size_t j = 1; j < length; ++j)
        {
            const auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six payload bits.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, with index 0 unused: a code point that fits a shorter form is
        // overlong. For example, C0 80 decodes to 0, below 0x80, and fails.
        constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Words split on blanks; a word in double quotes keeps its blanks, with \"
// and \\ inside it. Empty when the line is a comment or blank.
std::vector<std::string> SplitWords(const std::string& line, std::string& fault)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true)
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // '#' starts a comment only as the line's first word; later on the line it is an ordinary
        // character.
        if (i == line.size() || (words.empty() && line[i] == '#'))
            return words;
        std::string word;
        if (line[i] == '"')
        {
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                const char c = line[i++];
                if (c == '"')
                {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    word += line[i++];
                else
                    word += c;
            }
            if (!closed)
            {
                fault = "a quote is not closed";
                return {};
            }
            // "ab"c fails here, while ab"c without a leading quote is read as one plain word.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
            {
                fault = "a quoted word runs into the next";
                return {};
            }
        }
        else
        {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        // An empty quoted word "" gives an empty word; that is how an empty WaitVar value is
        // written and read back.
        words.push_back(std::move(word));
    }
}

// The fault in a step's arguments, or empty.
std::string CheckArguments(const PlayStep& step)
{
    // Parse has checked the argument count against kKinds already, so every index used below
    // exists.
    const std::vector<std::string>& words = step.arguments;
    switch (step.kind)
    {
    case PlayStep::Kind::ClickLayer:
        if (!IsName(words[0]))
            return "bad scene name \"" + words[0] + "\"";
        // The appended '/' makes the last part get checked too. Each part must be a name, so
        // "a//b" and "a/" fail, while "panel/ok" checks "panel" and then "ok".
        for (std::string part; const char c : words[1] + "/")
        {
            if (c != '/')
            {
                part += c;
                continue;
            }
            if (!IsName(part))
                return "bad layer path \"" + words[1] + "\"";
            part.clear();
        }
        return {};
    case PlayStep::Kind::Type:
        if (words[0].empty())
            return "nothing to type";
        return IsUtf8(words[0]) ? std::string() : "the text is not UTF-8";
    case PlayStep::Kind::Key:
    {
        const auto& names = PlayScript::KeyNames();
        return std::find(names.begin(), names.end(), words[0]) != names.end()
                   ? std::string()
                   : "unknown key \"" + words[0] + "\"";
    }
    case PlayStep::Kind::Move:
    {
        long x = 0;
        long y = 0;
        // "1023 767" passes; "1024 0" and "-1 5" fail.
        if (!ParseNumber(words[0], x) || !ParseNumber(words[1], y) || x < 0 || y < 0 ||
            x >= kScreenWidth || y >= kScreenHeight)
            return "the point is not on the 1024 x 768 screen";
        return {};
    }
    case PlayStep::Kind::Down:
    case PlayStep::Kind::Up:
        if (words.empty() || words[0] == "left" || words[0] == "middle" || words[0] == "right")
            return {};
        return "unknown button \"" + words[0] + "\"";
    case PlayStep::Kind::WaitVar:
    {
        // The value is not checked: any word is allowed, the empty one included.
        if (words[0].empty() || words[0].find_first_of(" \t") != std::string::npos)
            return "bad variable name \"" + words[0] + "\"";
        long frames = 0;
        // The frame count must lie from 1 to kMaxGateFrames, so a gate can never wait zero frames.
        if (!ParseNumber(words[2], frames) || frames < 1 || frames > kMaxGateFrames)
            return "bad frame count \"" + words[2] + "\"";
        return {};
    }
    case PlayStep::Kind::Wait:
    {
        long frames = 0;
        if (!ParseNumber(words[0], frames) || frames < 1 || frames > kMaxGateFrames)
            return "bad frame count \"" + words[0] + "\"";
        return {};
    }
    case PlayStep::Kind::Screenshot:
        return IsName(words[0]) ? std::string() : "bad picture name \"" + words[0] + "\"";
    case PlayStep::Kind::Restart:
        return {};
    }
    return {};
}

std::string Quoted(const std::string& text)
{
    // The escapes are the two that SplitWords undoes, so Quoted output reads back as the same
    // word.
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

PlayScript PlayScript::Parse(const std::string& text, const std::string& name)
{
    PlayScript script;
    script.m_name = name;
    // fail always throws, so the lines after each call run only on good input.
    const auto fail = [&name](std::size_t line, const std::string& fault)
    { throw PlayScriptError(name + ":" + std::to_string(line) + ": " + fault); };

    std::istringstream lines(text);
    std::string line;
    // The action still waiting for its gate.
    const PlayStep* pendingAction = nullptr;
    for (std::size_t number = 1; std::getline(lines, line); ++number)
    {
        // Files with CRLF line ends keep their '\r' because Read opens in binary mode; it is
        // dropped here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string fault;
        std::vector<std::string> words = SplitWords(line, fault);
        if (!fault.empty())
            fail(number, fault);
        // Blank and comment lines are skipped but still counted, so step line numbers match the
        // file.
        if (words.empty())
            continue;
        const auto info =
            std::find_if(kKinds.begin(), kKinds.end(),
                         [&words](const KindInfo& kind) { return words[0] == kind.name; });
        if (info == kKinds.end())
            fail(number, "unknown step \"" + words[0] + "\"");
        PlayStep step;
        step.kind = info->kind;
        step.line = number;
        step.arguments.assign(words.begin() + 1, words.end());
        if (step.arguments.size() < info->minArguments ||
            step.arguments.size() > info->maxArguments)
            fail(number, std::string("expected ") + info->usage);
        fault = CheckArguments(step);
        if (!fault.empty())
            fail(number, std::string(info->name) + ": " + fault);
        // Only a gate may follow an action: another action or a Screenshot fails, and the message
        // names the action's line, not the current one. Several gates in a row, or a gate with no
        // action before it, pass.
        if (pendingAction != nullptr && step.kind != PlayStep::Kind::WaitVar &&
            step.kind != PlayStep::Kind::Wait)
            fail(pendingAction->line,
                 std::string(KindName(pendingAction->kind)) + " is not followed by a WaitVar gate");
        // Steps never move once read: the list is a deque.
        script.m_steps.push_back(std::move(step));
        pendingAction = script.m_steps.back().IsAction() ? &script.m_steps.back() : nullptr;
    }
    // An action on the last step line has no gate either.
    if (pendingAction != nullptr)
        fail(pendingAction->line,
             std::string(KindName(pendingAction->kind)) + " is not followed by a WaitVar gate");
    return script;
}

PlayScript PlayScript::Read(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as written; line ends are handled in Parse.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw PlayScriptError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    // Messages name only the file, not its folder.
    return Parse(text.str(), path.filename().string());
}

std::string PlayScript::Format(const PlayStep& step)
{
    std::string line = KindName(step.kind);
    for (const std::string& word : step.arguments)
    {
        // Type's text is always quoted; other words are quoted only when empty or holding a blank,
        // tab, quote, backslash or '#'. For example, arguments {"scene", "", "60"} of WaitVar give
        // WaitVar scene "" 60.
        const bool plain = !word.empty() && word.find_first_of(" \t\"\\#") == std::string::npos;
        line += " " + (plain && step.kind != PlayStep::Kind::Type ? word : Quoted(word));
    }
    return line;
}

const char* PlayScript::KindName(PlayStep::Kind kind)
{
    return InfoOf(kind).name;
}

const std::vector<std::string>& PlayScript::KeyNames()
{
    // Built once, on the first call: 14 named keys, F1 to F12, A to Z and 0 to 9, 62 names in all.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list = {"Return", "Escape", "Backspace", "Tab",     "Space",
                                         "Delete", "Left",   "Right",     "Up",      "Down",
                                         "Home",   "End",    "PageUp",    "PageDown"};
        for (int i = 1; i <= 12; ++i)
            list.push_back("F" + std::to_string(i));
        for (char c = 'A'; c <= 'Z'; ++c)
            list.push_back(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c)
            list.push_back(std::string(1, c));
        return list;
    }();
    return names;
}

std::string PlayScript::Where(const PlayStep& step) const
{
    return m_name + ":" + std::to_string(step.line);
}

} // namespace TestSupport
