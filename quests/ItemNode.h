#pragma once

#include <string>
#include <string_view>

#include "tools/XMLNode.h"

namespace VovizUrozez
{

// The attributes of one item node of an items file, found in one pass over
// the node's list: a large file would otherwise sort and search every
// node's attributes once per name. The node must outlive the record.
struct ItemNode
{
    using Attribute = GameTools::XMLNode<char>::AttributeRecord;

    explicit ItemNode(const GameTools::XMLNode<char>& node);

    // The value, "" for an attribute without one, or fallback when missing.
    static std::string Text(const Attribute* attribute, const std::string& fallback = {});
    // The value, or null when missing or without one.
    static const char* Value(const Attribute* attribute)
    {
        return attribute != nullptr ? attribute->value : nullptr;
    }
    // Reads text's numbers into count floats that the caller zeroed, as
    // ParseFloats does; plain decimals, one per item in a large file, are
    // read without its copies. Nothing happens for null.
    static void ReadFloats(const char* text, float* values, int count);
    // Names of one group mostly share their beginning, so they are compared
    // from the end.
    static bool SameName(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = a.size(); i > 0; --i)
        {
            if (a[i - 1] != b[i - 1])
                return false;
        }
        return true;
    }

    std::string_view name;
    // The value of "group"; empty without one.
    std::string_view groupName;
    // Null when the node lacks the attribute; the first of a name counts.
    const Attribute* group = nullptr;
    const Attribute* layerFullName = nullptr;
    const Attribute* silhouetteName = nullptr;
    const Attribute* hintPosition = nullptr;
    const Attribute* groupFont = nullptr;
    const Attribute* color = nullptr;
    const Attribute* revertColorCondition = nullptr;
};

} // namespace VovizUrozez
