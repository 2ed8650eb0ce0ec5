/*
 * Writes variables blocks string by string from a list of pairs, optionally with one kind of
 * damage, and wraps a block in a file header through MakeHeaderFile.
 */
#include "tests/support/SceneVariableFiles.h"

#include "tests/support/HeaderWriter.h"
#include "tests/support/PackWriter.h"

namespace TestSupport
{

std::string MakeVariablesBlock(const VariablePairs& pairs, VariablesDamage damage)
{
    std::string out;
    PutUInt32(out, damage == VariablesDamage::HugePairCount
                       ? 0xFFFFFFFFu
                       : static_cast<std::uint32_t>(pairs.size()));
    // Flattening to one list makes "first" the first pair's name and "last" the last pair's value.
    // With no pairs the list is empty, so only HugePairCount changes the output.
    std::vector<std::string> strings;
    for (const auto& [name, value] : pairs)
    {
        strings.push_back(name);
        strings.push_back(value);
    }
    for (std::size_t i = 0; i < strings.size(); ++i)
    {
        const bool first = i == 0;
        const bool last = i + 1 == strings.size();
        std::uint32_t length = static_cast<std::uint32_t>(strings[i].size());
        if (first && damage == VariablesDamage::HugeStringLength)
            length = 0xFFFFFFFFu;
        // The terminator is still written, so the stated length runs one byte past the text and
        // takes the zero with it.
        if (last && damage == VariablesDamage::LengthPastTheEnd)
            length += 1;
        PutUInt32(out, length);
        out += strings[i];
        // NonZeroTerminator replaces the zero rather than adding to it; MissingFinalZero writes
        // nothing in its place.
        if (first && damage == VariablesDamage::NonZeroTerminator)
            out.push_back('!');
        else if (!(last && damage == VariablesDamage::MissingFinalZero))
            out.push_back('\0');
    }
    return out;
}

std::string MakeVariablesFile(const VariablePairs& pairs, VariablesDamage damage,
                              std::int32_t version, const std::string& magic)
{
    return MakeHeaderFile(magic, version, MakeVariablesBlock(pairs, damage), false);
}

} // namespace TestSupport
