// Parses the input into both trees, then looks up every attribute and child
// name of every node and reads every attribute, checking each lookup finds
// an entry of the name asked for.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileTextual.h"
#include "engine/core/IntPoint.h"
#include "engine/core/Vector2.h"
#include "fuzz/FuzzFile.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;
using GameTools::XMLNode;

namespace
{

// Walks every node with an explicit stack rather than recursion, so deep nesting is held on the
// heap. Every attribute and child name of a node is tried with every lookup, so each name is asked
// for both as an attribute and as a child.
template <typename T>
void LookUpEverything(XMLNode<T>* root)
{
    std::vector<XMLNode<T>*> pending{root};
    while (!pending.empty())
    {
        XMLNode<T>* node = pending.back();
        pending.pop_back();
        std::vector<std::string> names;
        for (const auto* record : node->GetAttributes())
            names.emplace_back(record->name);
        for (const auto* record : node->GetChildren())
        {
            names.emplace_back(record->name);
            pending.push_back(record->node);
        }
        for (const std::string& name : names)
        {
            const char* key = name.c_str();
            const bool hasAttribute = node->HasAttribute(key);
            const T* value = node->GetAttribute(key);
            // Only a value without HasAttribute traps; HasAttribute with a null value still
            // passes.
            if (value != nullptr && !hasAttribute)
                __builtin_trap();
            // With duplicate names any matching child may come back, but it must carry that name
            // and have this node as its parent.
            if (XMLNode<T>* child = node->GetChild(key))
                if (std::strcmp(child->GetName(), key) != 0 || child->GetParent() != node)
                    __builtin_trap();
            // The Read results are not checked; the calls only drive each conversion over every
            // name.
            std::basic_string<T> text;
            node->ReadStringAttribute(key, text);
            Vector2 vector;
            node->ReadVector2Attribute(key, vector);
            bool flag = false;
            node->ReadBoolAttribute(key, flag);
            // GetAttributeIntPair is called only for the char tree.
            if constexpr (std::is_same_v<T, char>)
            {
                IntPoint pair;
                GameTools::GetAttributeIntPair(*node, key, pair);
            }
        }
        // Every child is found under its own name.
        for (const auto* record : node->GetChildren())
        {
            XMLNode<T>* found = node->GetChild(record->name);
            if (found == nullptr || std::strcmp(found->GetName(), record->name) != 0)
                __builtin_trap();
        }
    }
}

template <typename T>
void ParseAndLookUp(const FuzzFile& file, std::uint32_t cacheLimit)
{
    try
    {
        // cacheLimit decides whether FileBinary holds the file whole or reads it piece by piece;
        // both passes decode it as ANSI text.
        FileTextual text(std::make_unique<FileBinary>(file.Path(), false, cacheLimit, 0),
                         FileTextual::kRead, TEXT_ENCODING_ANSI);
        std::unique_ptr<XMLNode<T>> root;
        // Parse may leave root null. Any Error thrown by opening, parsing or the lookups ends only
        // this pass.
        GameTools::XMLParser().Parse(text, root);
        if (root != nullptr)
            LookUpEverything(root.get());
    }
    catch (const Error&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    // In memory, and read piece by piece (over the cache limit).
    ParseAndLookUp<char>(file, 1 << 20);
    ParseAndLookUp<wchar_t>(file, 0);
    return 0;
}
