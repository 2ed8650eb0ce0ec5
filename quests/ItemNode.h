#pragma once

#include <string>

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

    const char* name;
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
