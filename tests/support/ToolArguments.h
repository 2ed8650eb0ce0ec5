#pragma once

// The command line of one of our tools, read by the usual conventions:
// --help and -h print the usage on stdout (status 0); an unknown option, an
// option without its value or a wrong count of operands prints one line
// naming it and the usage on stderr (status 2). A tool checks everything
// before it writes anything.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport
{

class ToolArguments
{
public:
    // program: the name error lines start with; usage: the whole text,
    // ending in a newline.
    ToolArguments(std::string program, std::string usage);

    // A switch, set when present.
    void Flag(const std::string& name, bool& value);
    // An option followed by its value (the next word), and given set when
    // present. The same option twice keeps the last value.
    void Value(const std::string& name, std::string& value, bool* given = nullptr);

    // Reads the words after argv[0]: options as declared, operands (words
    // not starting with "-", a lone "-", or anything after "--") into
    // Operands(). Nothing when the tool goes on, else the status to end with,
    // the help or the error printed.
    std::optional<int> Parse(int argc, const char* const* argv, std::size_t minOperands,
                             std::size_t maxOperands);

    const std::vector<std::string>& Operands() const;

    // "program: message" and the usage on stderr; returns the status 2.
    int Fail(const std::string& message) const;

    // A whole decimal number without sign, nothing when text is not one or
    // it is out of [minimum, maximum].
    static std::optional<std::uint64_t> Number(const std::string& text, std::uint64_t minimum,
                                               std::uint64_t maximum);

private:
    struct Option
    {
        std::string name;
        bool* flag = nullptr;
        std::string* value = nullptr;
        bool* given = nullptr;
    };

    const Option* Find(const std::string& name) const;

    std::string m_program;
    std::string m_usage;
    std::vector<Option> m_options;
    std::vector<std::string> m_operands;
};

} // namespace TestSupport
