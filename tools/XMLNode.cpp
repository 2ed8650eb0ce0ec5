#include "tools/XMLNode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <utility>

#include "engine/core/IntPoint.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"

namespace GameTools
{
namespace
{

constexpr std::ptrdiff_t kInsertionSortMax = 32;

// Both record kinds begin with their name; names compare as strcmp does.
template <typename Record>
bool NameLess(const Record* a, const Record* b)
{
    return std::strcmp(a->name, b->name) < 0;
}

template <typename Record>
using Iterator = typename std::vector<Record*>::iterator;

// Stable: equal names keep their order.
template <typename Record>
void InsertionSort(Iterator<Record> first, Iterator<Record> last)
{
    if (first == last)
        return;
    for (auto next = first + 1; next != last; ++next)
    {
        Record* value = *next;
        if (NameLess(value, *first))
        {
            std::move_backward(first, next, next + 1);
            *first = value;
            continue;
        }
        auto hole = next;
        for (auto previous = hole - 1; NameLess(value, *previous); --previous)
            *hole-- = *previous;
        *hole = value;
    }
}

// Orders the three entries in place.
template <typename Record>
void MedianOfThree(Iterator<Record> first, Iterator<Record> middle, Iterator<Record> last)
{
    if (NameLess(*middle, *first))
        std::iter_swap(middle, first);
    if (NameLess(*last, *middle))
    {
        std::iter_swap(last, middle);
        if (NameLess(*middle, *first))
            std::iter_swap(middle, first);
    }
}

template <typename Record>
void GuessMedian(Iterator<Record> first, Iterator<Record> middle, Iterator<Record> last)
{
    const std::ptrdiff_t count = last - first;
    if (count > 40)
    {
        // The median of three medians, taken at steps of an eighth.
        const std::ptrdiff_t step = (count + 1) >> 3;
        const std::ptrdiff_t twoSteps = step << 1;
        MedianOfThree<Record>(first, first + step, first + twoSteps);
        MedianOfThree<Record>(middle - step, middle, middle + step);
        MedianOfThree<Record>(last - twoSteps, last - step, last);
        MedianOfThree<Record>(first + step, middle, last - step);
    }
    else
    {
        MedianOfThree<Record>(first, middle, last);
    }
}

// Three-way partition around the guessed median; returns the range of the
// entries equal to it.
template <typename Record>
std::pair<Iterator<Record>, Iterator<Record>> Partition(Iterator<Record> first,
                                                        Iterator<Record> last)
{
    const auto middle = first + ((last - first) >> 1);
    GuessMedian<Record>(first, middle, last - 1);
    auto equalFirst = middle;
    auto equalLast = equalFirst + 1;

    while (first < equalFirst && !NameLess(*(equalFirst - 1), *equalFirst) &&
           !NameLess(*equalFirst, *(equalFirst - 1)))
        --equalFirst;
    while (equalLast < last && !NameLess(*equalLast, *equalFirst) &&
           !NameLess(*equalFirst, *equalLast))
        ++equalLast;

    auto greater = equalLast;
    auto less = equalFirst;
    for (;;)
    {
        for (; greater < last; ++greater)
        {
            if (NameLess(*equalFirst, *greater))
                continue;
            if (NameLess(*greater, *equalFirst))
                break;
            if (equalLast != greater)
                std::iter_swap(equalLast, greater);
            ++equalLast;
        }
        for (; first < less; --less)
        {
            if (NameLess(*(less - 1), *equalFirst))
                continue;
            if (NameLess(*equalFirst, *(less - 1)))
                break;
            if (--equalFirst != less - 1)
                std::iter_swap(equalFirst, less - 1);
        }

        if (less == first && greater == last)
            return {equalFirst, equalLast};

        if (less == first)
        {
            // Only a small entry above: rotate it below the equal range.
            if (equalLast != greater)
                std::iter_swap(equalFirst, equalLast);
            ++equalLast;
            std::iter_swap(equalFirst, greater);
            ++equalFirst;
            ++greater;
        }
        else if (greater == last)
        {
            if (--less != --equalFirst)
                std::iter_swap(less, equalFirst);
            std::iter_swap(equalFirst, --equalLast);
        }
        else
        {
            std::iter_swap(greater, --less);
            ++greater;
        }
    }
}

// Insertion sort up to 32 entries; above, an introsort whose division budget
// shrinks to three quarters per partition and which heap-sorts a range still
// too long when the budget is spent. Equal names above 32 entries end in no
// fixed order.
template <typename Record>
void SortByName(std::vector<Record*>& records)
{
    auto first = records.begin();
    auto last = records.end();
    std::ptrdiff_t budget = last - first;
    // The smaller side recurses, so the depth stays logarithmic.
    auto sortRange = [](auto& self, Iterator<Record> from, Iterator<Record> to,
                        std::ptrdiff_t ideal) -> void
    {
        for (;;)
        {
            if (to - from <= kInsertionSortMax)
            {
                InsertionSort<Record>(from, to);
                return;
            }
            if (ideal <= 0)
            {
                std::make_heap(from, to, NameLess<Record>);
                std::sort_heap(from, to, NameLess<Record>);
                return;
            }
            const auto equal = Partition<Record>(from, to);
            ideal = (ideal >> 1) + (ideal >> 2);
            if (equal.first - from < to - equal.second)
            {
                self(self, from, equal.first, ideal);
                from = equal.second;
            }
            else
            {
                self(self, equal.second, to, ideal);
                to = equal.first;
            }
        }
    };
    sortRange(sortRange, first, last, budget);
}

// The first record whose name is not less than name.
template <typename Record>
Record* LowerBoundExact(const std::vector<Record*>& records, const char* name)
{
    const auto found = std::lower_bound(records.begin(), records.end(), name,
                                        [](const Record* record, const char* key)
                                        { return std::strcmp(record->name, key) < 0; });
    if (found == records.end() || std::strcmp((*found)->name, name) != 0)
        return nullptr;
    return *found;
}

// A record block: the record, then the name and its zero.
template <typename Record>
Record* NewRecord(const char* name)
{
    const std::size_t length = std::strlen(name);
    void* block = ::operator new(sizeof(Record) + length + 1);
    char* characters = static_cast<char*>(block) + sizeof(Record);
    std::memcpy(characters, name, length + 1);
    return new (block) Record{characters, nullptr};
}

template <typename Record>
void DeleteRecord(Record* record)
{
    record->~Record();
    ::operator delete(record);
}

std::size_t Length(const char* text)
{
    return std::strlen(text);
}

std::size_t Length(const wchar_t* text)
{
    return std::wcslen(text);
}

template <typename T>
T* Copy(const T* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t length = Length(text);
    T* copy = new T[length + 1];
    std::copy_n(text, length + 1, copy);
    return copy;
}

// An attribute made with its value keeps the value in its own block, after
// the name, aligned for T: one allocation instead of two per attribute.
template <typename T>
T* InlineValueSlot(const char* name, std::size_t nameLength)
{
    const auto end = reinterpret_cast<std::uintptr_t>(name + nameLength + 1);
    const std::uintptr_t aligned = (end + alignof(T) - 1) & ~(std::uintptr_t(alignof(T)) - 1);
    return reinterpret_cast<T*>(aligned);
}

template <typename T>
bool HasInlineValue(const typename XMLNode<T>::AttributeRecord& record)
{
    return record.value != nullptr &&
           record.value == InlineValueSlot<T>(record.name, std::strlen(record.name));
}

template <typename T>
typename XMLNode<T>::AttributeRecord* NewAttributeRecord(const char* name, const T* value)
{
    using Record = typename XMLNode<T>::AttributeRecord;
    const std::size_t nameLength = std::strlen(name);
    const std::size_t valueLength = value != nullptr ? Length(value) : 0;
    // Room for the name, the worst alignment padding, then the value. The
    // slot is always inside the block, so no value of another block (one
    // set later by a replace) can start there.
    void* block = ::operator new(sizeof(Record) + nameLength + 1 + alignof(T) +
                                 (valueLength + 1) * sizeof(T));
    char* characters = static_cast<char*>(block) + sizeof(Record);
    std::memcpy(characters, name, nameLength + 1);
    T* slot = InlineValueSlot<T>(characters, nameLength);
    if (value == nullptr)
        return new (block) Record{characters, nullptr};
    std::copy_n(value, valueLength + 1, slot);
    return new (block) Record{characters, slot};
}

template <typename T>
void DeleteValue(typename XMLNode<T>::AttributeRecord& record)
{
    if (!HasInlineValue<T>(record))
        delete[] record.value;
}

template <typename T>
T* SharedEmptyText()
{
    static T empty[1] = {};
    return empty;
}

long LeadingInteger(const char* text)
{
    return std::strtol(text, nullptr, 10);
}

long LeadingInteger(const wchar_t* text)
{
    return std::wcstol(text, nullptr, 10);
}

void ParseTwoFloats(const char* text, float* out)
{
    ZephraEngine::ParseFloats(text, out, 2);
}

void ParseTwoFloats(const wchar_t* text, float* out)
{
    ZephraEngine::ParseFloatsW(text, out, 2);
}

} // namespace

template <typename T>
XMLNode<T>::XMLNode(const char* name, const T* text)
    : m_nameRecord(NewRecord<NameRecord>(name != nullptr ? name : ""))
{
    m_name = m_nameRecord->name;
    m_nameRecord->node = this;
    // Most parsed elements have no text; they share one empty block.
    if (text != nullptr && text[0] == 0)
    {
        m_text = SharedEmptyText<T>();
        return;
    }
    try
    {
        m_text = Copy(text);
    }
    catch (...)
    {
        DeleteRecord(m_nameRecord);
        throw;
    }
}

template <typename T>
XMLNode<T>::~XMLNode()
{
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    // The subtree is taken apart with a list rather than by recursion, so a
    // deeply nested file cannot exhaust the stack.
    std::vector<XMLNode*> pending;
    auto takeChildren = [&pending](XMLNode& node)
    {
        for (NameRecord* record : node.m_children)
        {
            record->node->m_parent = nullptr;
            pending.push_back(record->node);
        }
        node.m_children.clear();
    };
    takeChildren(*this);
    while (!pending.empty())
    {
        XMLNode* node = pending.back();
        pending.pop_back();
        takeChildren(*node);
        delete node;
    }
    for (AttributeRecord* record : m_attributes)
    {
        DeleteValue<T>(*record);
        DeleteRecord(record);
    }
    DeleteRecord(m_nameRecord);
    if (m_text != SharedEmptyText<T>())
        delete[] m_text;
}

template <typename T>
typename XMLNode<T>::AttributeRecord* XMLNode<T>::FindAttribute(const char* name)
{
    if (!m_attributesSorted)
    {
        SortByName(m_attributes);
        m_attributesSorted = true;
    }
    return LowerBoundExact(m_attributes, name);
}

template <typename T>
const T* XMLNode<T>::GetAttribute(const char* name)
{
    const AttributeRecord* record = FindAttribute(name);
    return record != nullptr ? record->value : nullptr;
}

template <typename T>
bool XMLNode<T>::HasAttribute(const char* name)
{
    return FindAttribute(name) != nullptr;
}

template <typename T>
XMLNode<T>* XMLNode<T>::GetChild(const char* name)
{
    if (!m_childrenSorted || m_sortedChildren.size() != m_children.size())
    {
        m_sortedChildren = m_children;
        SortByName(m_sortedChildren);
        m_childrenSorted = true;
    }
    const NameRecord* record = LowerBoundExact(m_sortedChildren, name);
    return record != nullptr ? record->node : nullptr;
}

template <typename T>
void XMLNode<T>::AppendAttribute(const char* name, const T* value)
{
    AttributeRecord* record = NewAttributeRecord<T>(name != nullptr ? name : "", value);
    try
    {
        m_attributes.push_back(record);
    }
    catch (...)
    {
        DeleteRecord(record);
        throw;
    }
    if (m_attributes.size() >= 2)
        m_attributesSorted = false;
}

// The bodies compile for both character types (some compilers instantiate
// constrained members explicitly too); the constraints keep each to its own.
template <typename T>
void XMLNode<T>::SetAttribute(const char* name, const char* value,
                              bool replace) requires std::is_same_v<T, char>
{
    if constexpr (std::is_same_v<T, char>)
    {
        if (replace)
        {
            if (AttributeRecord* record = FindAttribute(name != nullptr ? name : ""))
            {
                char* copy = Copy(value);
                DeleteValue<T>(*record);
                record->value = copy;
                return;
            }
        }
        AppendAttribute(name, value);
    }
}

template <typename T>
void XMLNode<T>::AddAttribute(const char* name,
                              const wchar_t* value) requires std::is_same_v<T, wchar_t>
{
    if constexpr (std::is_same_v<T, wchar_t>)
        AppendAttribute(name, value);
}

template <typename T>
void XMLNode<T>::AppendChild(XMLNode* parent)
{
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    if (parent == nullptr)
        return;
    parent->m_children.push_back(m_nameRecord);
    m_parent = parent;
    if (parent->m_children.size() >= 2)
        parent->m_childrenSorted = false;
}

template <typename T>
void XMLNode<T>::RemoveChild(XMLNode* child)
{
    if (child == nullptr)
        return;
    const auto found = std::find(m_children.begin(), m_children.end(), child->m_nameRecord);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    m_childrenSorted = false;
    if (child->m_parent == this)
        child->m_parent = nullptr;
}

template <typename T>
void XMLNode<T>::ReadStringAttribute(const char* name, std::basic_string<T>& value)
{
    if (const AttributeRecord* record = FindAttribute(name))
        value = record->value != nullptr ? record->value : std::basic_string<T>();
}

template <typename T>
void XMLNode<T>::ReadVector2Attribute(const char* name, ZephraEngine::Vector2& value)
{
    const AttributeRecord* record = FindAttribute(name);
    if (record == nullptr)
        return;
    float parsed[2] = {0.0f, 0.0f};
    if (record->value != nullptr)
        ParseTwoFloats(record->value, parsed);
    value.x = parsed[0];
    value.y = parsed[1];
}

template <typename T>
void XMLNode<T>::ReadBoolAttribute(const char* name, bool& value)
{
    if (const AttributeRecord* record = FindAttribute(name))
        value = record->value != nullptr && LeadingInteger(record->value) != 0;
}

template <typename T>
void XMLNode<T>::Reserve(std::size_t attributes, std::size_t children)
{
    m_attributes.reserve(m_attributes.size() + attributes);
    m_children.reserve(m_children.size() + children);
}

template class XMLNode<char>;
template class XMLNode<wchar_t>;

void GetAttributeIntPair(XMLNode<char>& node, const char* name, ZephraEngine::IntPoint& pair)
{
    if (!node.HasAttribute(name))
        return;
    std::int32_t parsed[2] = {0, 0};
    if (const char* value = node.GetAttribute(name))
        ZephraEngine::ParseInts(value, parsed, 2);
    pair.x = parsed[0];
    pair.y = parsed[1];
}

} // namespace GameTools
