/*
 * Binds option names to the caller's variables. Parse then walks argv once, writing through those
 * pointers as options appear and collecting every other word in m_operands for Operands(). The
 * bound variables must outlive Parse. Fail and Number also serve the tool afterwards, for checks
 * of its own.
 */
#include "tests/support/ToolArguments.h"

#include <cstdio>
#include <limits>
#include <utility>

namespace TestSupport
{

ToolArguments::ToolArguments(std::string program, std::string usage)
    : m_program(std::move(program)), m_usage(std::move(usage))
{
}

void ToolArguments::Flag(const std::string& name, bool& value)
{
    m_options.push_back({name, &value, nullptr, nullptr});
}

void ToolArguments::Value(const std::string& name, std::string& value, bool* given)
{
    m_options.push_back({name, nullptr, &value, given});
}

std::optional<int> ToolArguments::Parse(int argc, const char* const* argv, std::size_t minOperands,
                                        std::size_t maxOperands)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        // The empty word and a lone "-" are operands, as is every word after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-')
        {
            m_operands.push_back(word);
            continue;
        }
        if (word == "--")
        {
            optionsEnded = true;
            continue;
        }
        if (word == "--help" || word == "-h")
        {
            std::fputs(m_usage.c_str(), stdout);
            return 0;
        }
        // Names match whole words only, so "--version=3" is an unknown option.
        const Option* option = Find(word);
        if (option == nullptr)
            return Fail("unknown option " + word);
        if (option->flag != nullptr)
        {
            *option->flag = true;
            continue;
        }
        // The next word is taken as the value even when it starts with "-". The ++i keeps it from
        // being read a second time.
        if (i + 1 >= argc)
            return Fail(word + " needs a value");
        *option->value = argv[++i];
        if (option->given != nullptr)
            *option->given = true;
    }
    if (m_operands.size() < minOperands)
        return Fail("too few arguments");
    // Counts are checked only after all words are read. With maxOperands 3 and five operands, the
    // error names the fourth, index 3.
    if (m_operands.size() > maxOperands)
        return Fail("unexpected argument " + m_operands[maxOperands]);
    return std::nullopt;
}

const std::vector<std::string>& ToolArguments::Operands() const
{
    return m_operands;
}

int ToolArguments::Fail(const std::string& message) const
{
    std::fprintf(stderr, "%s: %s\n", m_program.c_str(), message.c_str());
    std::fputs(m_usage.c_str(), stderr);
    return 2;
}

std::optional<std::uint64_t> ToolArguments::Number(const std::string& text, std::uint64_t minimum,
                                                   std::uint64_t maximum)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t number = 0;
    for (const char digit : text)
    {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        const auto value = static_cast<std::uint64_t>(digit - '0');
        // Stops before number * 10 + value would pass 2^64 - 1. Leading zeros are accepted, so
        // "007" gives 7.
        if (number > (std::numeric_limits<std::uint64_t>::max() - value) / 10)
            return std::nullopt;
        number = number * 10 + value;
    }
    if (number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

const ToolArguments::Option* ToolArguments::Find(const std::string& name) const
{
    // A name declared twice resolves to its first declaration.
    for (const Option& option : m_options)
        if (option.name == name)
            return &option;
    return nullptr;
}

} // namespace TestSupport
