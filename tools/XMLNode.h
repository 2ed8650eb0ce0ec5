#pragma once

// One element of a parsed XML file, or a node built in code. T is the
// character type of the text and the attribute values (char: UTF-8, wchar_t:
// 32-bit units); names are always narrow. Lookups sort a list by name once
// and then search it by halving; the child list itself keeps document order.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace ZephraEngine
{
struct IntPoint;
struct Vector2;
} // namespace ZephraEngine

namespace GameTools
{

template <typename T>
class XMLNode
{
    static_assert(std::is_same_v<T, char> || std::is_same_v<T, wchar_t>);

public:
    // These two fields, then the name's characters, in a block of their own
    // (or behind the node when Create made it). The parent's lists hold it,
    // so a lookup never touches the child node.
    struct NameRecord
    {
        const char* name;
        XMLNode* node;
    };
    // One heap block: these two fields, the value given when the record was
    // made (may be null), then the name's characters. A value set later by a
    // replace is a block of its own.
    struct AttributeRecord
    {
        const char* name;
        T* value;
    };

    // Copies both; a null text stays null (a null name is empty).
    XMLNode(const char* name, const T* text);
    // Detaches from the parent and destroys the whole subtree.
    virtual ~XMLNode();

    // A parser's fast path: the node as the constructor and AppendAttributes
    // make it, with its name, text and a small set of attributes in the same
    // allocation as the node. Deleted as any other node.
    static XMLNode* Create(const char* name, const T* text, const char* const* names,
                           const T* const* values, std::size_t count);
    // Every node is freed whole, whether new or Create made it.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* memory) { ::operator delete(memory); }
    static void operator delete(XMLNode* node, std::destroying_delete_t);

    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    // The value of the first attribute of that name in sorted order, or null
    // (also for an attribute whose value is null).
    const T* GetAttribute(const char* name);
    bool HasAttribute(const char* name);
    XMLNode* GetChild(const char* name);

    // With replace, an existing attribute of that name gets a copy of value;
    // otherwise a new record is appended. value may be null.
    void SetAttribute(const char* name, const char* value,
                      bool replace) requires std::is_same_v<T, char>;
    // Always appends; value may be null.
    void AddAttribute(const char* name, const wchar_t* value) requires std::is_same_v<T, wchar_t>;
    // Leaves the current parent (if any) and becomes parent's last child; a
    // null parent only detaches.
    void AppendChild(XMLNode* parent);
    // Nothing happens for null or for a node that is not a child.
    void RemoveChild(XMLNode* child);

    // Each reader leaves its target unchanged when the attribute is missing;
    // an attribute with a null value reads as empty.
    void ReadStringAttribute(const char* name, std::basic_string<T>& value);
    // (0, 0), then up to two floats from the value.
    void ReadVector2Attribute(const char* name, ZephraEngine::Vector2& value);
    // True exactly when the value's leading integer is not zero.
    void ReadBoolAttribute(const char* name, bool& value);

    // Room for what a parser is about to add.
    void Reserve(std::size_t attributes, std::size_t children);
    // Appends count attributes as SetAttribute or AddAttribute without
    // replacing would, one after another; a parser's fast path that makes
    // a small set's records in one allocation. Values may be null.
    void AppendAttributes(const char* const* names, const T* const* values, std::size_t count);

    // A new tree without a parent: name, text (null stays null), attributes in
    // stored order with their sorted flag, children in order. Built with a
    // list, not by recursion, so any depth is safe.
    std::unique_ptr<XMLNode> DeepCopy() const;
    // Replaces the text with a copy of text; null leaves the node without one.
    void SetText(const T* text);

    const char* GetName() const { return m_name; }
    const T* GetText() const { return m_text; }
    XMLNode* GetParent() const { return m_parent; }
    // Document order.
    const std::vector<NameRecord*>& GetChildren() const { return m_children; }
    // The element children in document order, without the nameless nodes
    // the parser keeps for text runs.
    std::vector<XMLNode*> GetElementChildren() const;
    // Document order until the first lookup, name order after it.
    const std::vector<AttributeRecord*>& GetAttributes() const { return m_attributes; }

private:
    struct Bare
    {
    };
    explicit XMLNode(Bare) {}
    // Whether at lies in the storage Create made behind the node.
    bool IsInStorage(const void* at) const;
    AttributeRecord* FindAttribute(const char* name);
    void AppendAttribute(const char* name, const T* value);

    const char* m_name = nullptr;
    T* m_text = nullptr;
    NameRecord* m_nameRecord = nullptr;
    bool m_attributesSorted = true;
    // Records made together by AppendAttributes live in this one block.
    char* m_attributeBlock = nullptr;
    std::size_t m_attributeBlockSize = 0;
    std::vector<AttributeRecord*> m_attributes;
    bool m_childrenSorted = true;
    std::vector<NameRecord*> m_children;
    std::vector<NameRecord*> m_sortedChildren;
    XMLNode* m_parent = nullptr;
    const char* m_storage = nullptr;
    std::size_t m_storageSize = 0;
};

extern template class XMLNode<char>;
extern template class XMLNode<wchar_t>;

// When node has the attribute: (0, 0), then up to two integers from its
// value. A missing attribute leaves pair unchanged.
void GetAttributeIntPair(XMLNode<char>& node, const char* name, ZephraEngine::IntPoint& pair);

} // namespace GameTools
