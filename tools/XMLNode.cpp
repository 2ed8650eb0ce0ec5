/*
 * Builds and queries an XML tree whose names live in records: each node owns a NameRecord holding
 * its name and a pointer back to the node, a parent keeps its children as a list of those records,
 * and attributes are AttributeRecords with the name and often the value in the same block. Lookups
 * by name sort lazily with a local introsort and then binary-search, and the flags that track
 * sortedness are cleared whenever an append makes a second entry. Create packs a node, its name,
 * up to 32 attributes and its text into one allocation, so the destructor checks which piece lies
 * in that storage or in the attribute block before freeing anything. All empty texts share one
 * static buffer, and the template is built for char and wchar_t only.
 */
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

// Ranges of this many entries or fewer go to insertion sort, which also keeps equal names in their
// order.
constexpr std::ptrdiff_t kInsertionSortMax = 32;
// The most attributes made in one block with their node.
constexpr std::size_t kMostInOneBlock = 32;

// Both record kinds begin with their name; names compare as strcmp does.
template <typename Record>
bool NameLess(const Record* a, const Record* b)
{
    // strcmp compares bytes as unsigned char, so names order by byte value, not by locale.
    return std::strcmp(a->name, b->name) < 0;
}

template <typename Record>
using Iterator = typename std::vector<Record*>::iterator;

// Stable: equal names keep their order.
template <typename Record>
void InsertionSort(Iterator<Record> first, Iterator<Record> last)
{
    // An empty range has no first + 1 to start from.
    if (first == last)
        return;
    for (auto next = first + 1; next != last; ++next)
    {
        Record* value = *next;
        // A value below the first entry goes straight to the front; every other value has an entry
        // not greater than it at first, so the unguarded inner loop below always stops inside the
        // range.
        if (NameLess(value, *first))
        {
            std::move_backward(first, next, next + 1);
            *first = value;
            continue;
        }
        auto hole = next;
        // The strict comparison stops at an equal name, so equal names keep their order.
        for (auto previous = hole - 1; NameLess(value, *previous); --previous)
            *hole-- = *previous;
        *hole = value;
    }
}

// Orders the three entries in place.
template <typename Record>
void MedianOfThree(Iterator<Record> first, Iterator<Record> middle, Iterator<Record> last)
{
    // After the three steps *first <= *middle <= *last; the middle one is the median.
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
    // last here is the final entry itself, so count is one less than the entries: with 100 entries
    // count is 99, step is 100 >> 3 = 12 and twoSteps 24, giving samples at offsets 0, 12, 24, 38,
    // 50, 62, 75, 87 and 99.
    const std::ptrdiff_t count = last - first;
    if (count > 40)
    {
        // The median of three medians, taken at steps of an eighth.
        const std::ptrdiff_t step = (count + 1) >> 3;
        const std::ptrdiff_t twoSteps = step << 1;
        MedianOfThree<Record>(first, first + step, first + twoSteps);
        MedianOfThree<Record>(middle - step, middle, middle + step);
        MedianOfThree<Record>(last - twoSteps, last - step, last);
        // The median of the three medians ends at middle, where Partition takes its pivot.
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
    // With 100 entries middle is first + 50, the slot GuessMedian fills with the pivot.
    const auto middle = first + ((last - first) >> 1);
    GuessMedian<Record>(first, middle, last - 1);
    // The equal range starts as the lone pivot, the half-open span [middle, middle + 1).
    auto equalFirst = middle;
    auto equalLast = equalFirst + 1;

    // Neighbours equal to the pivot join the range at once, so runs of duplicates are not swapped
    // again.
    while (first < equalFirst && !NameLess(*(equalFirst - 1), *equalFirst) &&
           !NameLess(*equalFirst, *(equalFirst - 1)))
        --equalFirst;
    while (equalLast < last && !NameLess(*equalLast, *equalFirst) &&
           !NameLess(*equalFirst, *equalLast))
        ++equalLast;

    // greater scans rightwards from the range and less leftwards from it; entries between the
    // range and each scan are already on the right side.
    auto greater = equalLast;
    auto less = equalFirst;
    for (;;)
    {
        // Larger entries stay, equal ones are swapped onto equalLast so the range grows; the scan
        // stops at a smaller entry that must cross over.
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
        // The mirror scan: smaller entries stay, equal ones grow the range downwards, and it stops
        // with a larger entry at less - 1.
        for (; first < less; --less)
        {
            if (NameLess(*(less - 1), *equalFirst))
                continue;
            if (NameLess(*equalFirst, *(less - 1)))
                break;
            if (--equalFirst != less - 1)
                std::iter_swap(equalFirst, less - 1);
        }

        // Nothing is left to move: [first, equalFirst) is smaller than the pivot, [equalFirst,
        // equalLast) equal and [equalLast, last) larger.
        if (less == first && greater == last)
            return {equalFirst, equalLast};

        if (less == first)
        {
            // Only a small entry above: rotate it below the equal range.
            if (equalLast != greater)
                std::iter_swap(equalFirst, equalLast);
            // The equal range has slid one place right and the small entry now sits just below it;
            // greater steps past the large entry swapped into its slot.
            ++equalLast;
            std::iter_swap(equalFirst, greater);
            ++equalFirst;
            ++greater;
        }
        else if (greater == last)
        {
            // The mirror case: the large entry at less - 1 ends in the top slot of the range,
            // which slides one place left, and less points at the entry moved down in its place.
            if (--less != --equalFirst)
                std::iter_swap(less, equalFirst);
            std::iter_swap(equalFirst, --equalLast);
        }
        else
        {
            // A small entry on the right and a large one on the left trade places, and both scans
            // go on past them.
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
    // The budget starts at the entry count: 1000 entries allow about 24 partitions before 1000
    // shrinks to zero.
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
            // A budget spent on unbalanced partitions switches to heap sort, which bounds the time
            // at n log n.
            if (ideal <= 0)
            {
                std::make_heap(from, to, NameLess<Record>);
                std::sort_heap(from, to, NameLess<Record>);
                return;
            }
            const auto equal = Partition<Record>(from, to);
            // Three quarters by shifts: 1000 becomes 500 + 250 = 750, then 375 + 187 = 562; 1
            // becomes 0.
            ideal = (ideal >> 1) + (ideal >> 2);
            // The equal range is already in place, so neither side includes it.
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
    // The lambda gets itself as an argument because a lambda cannot name itself to recurse.
    sortRange(sortRange, first, last, budget);
}

// The first record whose name is not less than name.
template <typename Record>
Record* LowerBoundExact(const std::vector<Record*>& records, const char* name)
{
    // Binary search: the vector must already be in strcmp order, which the callers ensure before
    // calling.
    const auto found = std::lower_bound(records.begin(), records.end(), name,
                                        [](const Record* record, const char* key)
                                        { return std::strcmp(record->name, key) < 0; });
    // With duplicate names the first in sorted order is returned; no exact match gives null.
    if (found == records.end() || std::strcmp((*found)->name, name) != 0)
        return nullptr;
    return *found;
}

// A record block: the record, then the name and its zero.
template <typename Record>
Record* NewRecord(const char* name)
{
    const std::size_t length = std::strlen(name);
    // One allocation holds the record and then the name, so the name lives exactly as long as the
    // record.
    void* block = ::operator new(sizeof(Record) + length + 1);
    char* characters = static_cast<char*>(block) + sizeof(Record);
    std::memcpy(characters, name, length + 1);
    // The second field starts null; the caller sets the node or value it points to.
    return new (block) Record{characters, nullptr};
}

template <typename Record>
void DeleteRecord(Record* record)
{
    // The block came from ::operator new, so the destructor call and ::operator delete stand in
    // for delete.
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
    // Null stays null, so a missing text stays distinct from an empty one.
    if (text == nullptr)
        return nullptr;
    const std::size_t length = Length(text);
    T* copy = new T[length + 1];
    // length + 1 copies the terminating zero too.
    std::copy_n(text, length + 1, copy);
    return copy;
}

// An attribute made with its value keeps the value in its own block, right
// after the record and ahead of the name: one allocation instead of two.
// That spot is inside the record's live block, so no value set later (a
// block of its own) can start there.
template <typename T>
bool HasInlineValue(const typename XMLNode<T>::AttributeRecord& record)
{
    return record.value != nullptr && record.value == reinterpret_cast<const T*>(&record + 1);
}

// The bytes of an attribute record's block, rounded so the next record of
// a shared block stays aligned.
template <typename T>
std::size_t AttributeRecordSize(std::size_t nameLength, std::size_t valueSize)
{
    using Record = typename XMLNode<T>::AttributeRecord;
    const std::size_t size = sizeof(Record) + valueSize + nameLength + 1;
    // Rounds up to the record's power-of-two alignment: with, say, a 16-byte record aligned to 8,
    // name "id" and char value "5", 16 + 2 + 3 = 21 rounds to 24.
    return (size + alignof(Record) - 1) & ~(alignof(Record) - 1);
}

template <typename T>
std::size_t ValueSize(const T* value)
{
    // A null value takes no bytes; "ab" as char takes 3, the zero included.
    return value != nullptr ? (Length(value) + 1) * sizeof(T) : 0;
}

template <typename T>
typename XMLNode<T>::AttributeRecord* BuildAttributeRecord(void* block, const char* name,
                                                           std::size_t nameLength, const T* value,
                                                           std::size_t valueSize)
{
    using Record = typename XMLNode<T>::AttributeRecord;
    // The value starts right after the record, so the record's size must keep the value's
    // characters aligned.
    static_assert(sizeof(Record) % alignof(T) == 0);
    T* slot = reinterpret_cast<T*>(static_cast<char*>(block) + sizeof(Record));
    // The name goes after the value because its single-byte characters need no alignment.
    char* characters = static_cast<char*>(block) + sizeof(Record) + valueSize;
    std::memcpy(characters, name, nameLength + 1);
    // With no value the name sits right after the record and the value pointer stays null.
    if (value == nullptr)
        return new (block) Record{characters, nullptr};
    std::memcpy(slot, value, valueSize);
    return new (block) Record{characters, slot};
}

// Each attribute's name length and value size, and the bytes of all their
// records in one block.
template <typename T>
std::size_t MeasureAttributes(const char* const* names, const T* const* values, std::size_t count,
                              std::size_t* nameLengths, std::size_t* valueSizes)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        // A null name is measured as the empty name it is later stored as.
        nameLengths[i] = std::strlen(names[i] != nullptr ? names[i] : "");
        valueSizes[i] = ValueSize(values[i]);
        total += AttributeRecordSize<T>(nameLengths[i], valueSizes[i]);
    }
    return total;
}

template <typename T>
typename XMLNode<T>::AttributeRecord* NewAttributeRecord(const char* name, const T* value)
{
    // The value is built into the record's own block, so HasInlineValue holds for the new record.
    const std::size_t nameLength = std::strlen(name);
    const std::size_t valueSize = ValueSize(value);
    void* block = ::operator new(AttributeRecordSize<T>(nameLength, valueSize));
    return BuildAttributeRecord(block, name, nameLength, value, valueSize);
}

template <typename T>
void DeleteValue(typename XMLNode<T>::AttributeRecord& record)
{
    // An inline value goes with its record's block; only a value set later on its own allocation
    // is freed here.
    if (!HasInlineValue<T>(record))
        delete[] record.value;
}

template <typename T>
T* SharedEmptyText()
{
    // One zero-filled buffer per character type, shared by every node; SetText and the destructor
    // compare against it so it is never freed.
    static T empty[1] = {};
    return empty;
}

long LeadingInteger(const char* text)
{
    // Base 10 from the start of the text: "12abc" gives 12, text with no leading digits gives 0.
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
    // The back pointer lets a parent's list of name records lead to the child nodes.
    m_nameRecord->node = this;
    // Most parsed elements have no text; they share one empty block.
    if (text != nullptr && text[0] == 0)
    {
        m_text = SharedEmptyText<T>();
        return;
    }
    // A constructor that throws runs no destructor, so the name record must be freed here.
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
    // Detaching first keeps the parent's child list from holding this node's record after it is
    // gone.
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    // The subtree is taken apart with a list rather than by recursion, so a
    // deeply nested file cannot exhaust the stack. The list starts as this
    // node's own child list, taken over without a copy.
    std::vector<NameRecord*> pending = std::move(m_children);
    // A moved-from vector is valid but of unspecified contents; clear makes it empty.
    m_children.clear();
    while (!pending.empty())
    {
        XMLNode* node = pending.back()->node;
        pending.pop_back();
        // With no parent, the child's own destructor skips RemoveChild on a node already being
        // taken apart.
        node->m_parent = nullptr;
        pending.insert(pending.end(), node->m_children.begin(), node->m_children.end());
        // Its children are queued already, so the delete below finds no subtree to walk.
        node->m_children.clear();
        delete node;
    }
    // Records inside the shared attribute block are freed with the block; each one appended on its
    // own is freed singly.
    for (AttributeRecord* record : m_attributes)
    {
        DeleteValue<T>(*record);
        const auto* at = reinterpret_cast<const char*>(record);
        if (at < m_attributeBlock || at >= m_attributeBlock + m_attributeBlockSize)
            DeleteRecord(record);
    }
    // A block inside Create's storage goes with the node; a null block is a no-op for ::operator
    // delete.
    if (!IsInStorage(m_attributeBlock))
        ::operator delete(m_attributeBlock);
    if (!IsInStorage(m_nameRecord))
        DeleteRecord(m_nameRecord);
    // The shared empty text and text inside Create's storage are never freed on their own.
    if (m_text != SharedEmptyText<T>() && !IsInStorage(m_text))
        delete[] m_text;
}

template <typename T>
void XMLNode<T>::operator delete(XMLNode* node, std::destroying_delete_t)
{
    // A node from Create is one block with its name, attributes and text after it, so the whole
    // block is released at once after the destructor; ordinary nodes come from the same global
    // allocator.
    node->~XMLNode();
    ::operator delete(node);
}

template <typename T>
bool XMLNode<T>::IsInStorage(const void* at) const
{
    const auto* byte = static_cast<const char*>(at);
    // Nodes made by the constructor have no storage, so nothing is in it.
    return m_storage != nullptr && byte >= m_storage && byte < m_storage + m_storageSize;
}

template <typename T>
XMLNode<T>* XMLNode<T>::Create(const char* name, const T* text, const char* const* names,
                               const T* const* values, std::size_t count)
{
    // Above 32 the per-record arrays below would not fit; AppendAttributes then makes a block for
    // each attribute.
    if (count > kMostInOneBlock)
    {
        std::unique_ptr<XMLNode> node(new XMLNode(name, text));
        node->AppendAttributes(names, values, count);
        return node.release();
    }
    constexpr std::size_t kAlign = alignof(NameRecord);
    // The packing below relies on one alignment shared by both record kinds and the node.
    static_assert(alignof(AttributeRecord) == kAlign && alignof(XMLNode) % kAlign == 0);
    const auto rounded = [](std::size_t size) { return (size + kAlign - 1) & ~(kAlign - 1); };
    name = name != nullptr ? name : "";
    const std::size_t nameLength = std::strlen(name);
    // Rounded so the attribute records that follow the name start aligned.
    const std::size_t nameSize = rounded(sizeof(NameRecord) + nameLength + 1);
    std::size_t nameLengths[kMostInOneBlock];
    std::size_t valueSizes[kMostInOneBlock];
    const std::size_t attributeSize =
        MeasureAttributes(names, values, count, nameLengths, valueSizes);
    const bool ownText = text != nullptr && text[0] != 0;
    const std::size_t textSize = ownText ? (Length(text) + 1) * sizeof(T) : 0;
    const std::size_t head = rounded(sizeof(XMLNode));
    // The list first, so nothing can fail once the memory is taken.
    std::vector<AttributeRecord*> records;
    records.reserve(count);
    // The block holds the node, the name record and name, the attribute records, then the text.
    char* memory = static_cast<char*>(::operator new(head + nameSize + attributeSize + textSize));

    auto* node = ::new (memory) XMLNode(Bare{});
    char* at = memory + head;
    node->m_storage = at;
    // The storage spans everything after the node; the destructor tests each pointer against it
    // before freeing.
    node->m_storageSize = nameSize + attributeSize + textSize;
    std::memcpy(at + sizeof(NameRecord), name, nameLength + 1);
    node->m_nameRecord = new (at) NameRecord{at + sizeof(NameRecord), node};
    node->m_name = node->m_nameRecord->name;
    at += nameSize;
    if (count != 0)
    {
        // The attribute block lies inside the storage, so the destructor frees neither it nor its
        // records on their own.
        node->m_attributeBlock = at;
        node->m_attributeBlockSize = attributeSize;
        for (std::size_t i = 0; i < count; ++i)
        {
            records.push_back(BuildAttributeRecord(at, names[i] != nullptr ? names[i] : "",
                                                   nameLengths[i], values[i], valueSizes[i]));
            at += AttributeRecordSize<T>(nameLengths[i], valueSizes[i]);
        }
        node->m_attributes = std::move(records);
        // Zero or one attribute is already in order.
        node->m_attributesSorted = count < 2;
    }
    // Most parsed elements have no text; they share one empty block.
    if (ownText)
    {
        // textSize includes the terminating zero.
        std::memcpy(at, text, textSize);
        node->m_text = reinterpret_cast<T*>(at);
    }
    else if (text != nullptr)
    {
        node->m_text = SharedEmptyText<T>();
    }
    return node;
}

template <typename T>
typename XMLNode<T>::AttributeRecord* XMLNode<T>::FindAttribute(const char* name)
{
    // Sorting reorders m_attributes itself, so after any lookup the attributes are in name order
    // rather than append order.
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
    // A record with a null value also gives null, as an absent one does; HasAttribute tells the
    // two apart.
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
    // A separate sorted copy keeps m_children in document order. The size test catches a first
    // child appended to a node with none, which leaves the flag set: sizes 0 and 1 differ, so the
    // copy is rebuilt.
    if (!m_childrenSorted || m_sortedChildren.size() != m_children.size())
    {
        m_sortedChildren = m_children;
        SortByName(m_sortedChildren);
        m_childrenSorted = true;
    }
    const NameRecord* record = LowerBoundExact(m_sortedChildren, name);
    // With duplicate names the first in sorted order is returned.
    return record != nullptr ? record->node : nullptr;
}

template <typename T>
std::vector<XMLNode<T>*> XMLNode<T>::GetElementChildren() const
{
    std::vector<XMLNode*> elements;
    elements.reserve(m_children.size());
    for (const NameRecord* record : m_children)
        if (record->name[0] != '\0')
            elements.push_back(record->node);
    return elements;
}

template <typename T>
void XMLNode<T>::AppendAttribute(const char* name, const T* value)
{
    AttributeRecord* record = NewAttributeRecord<T>(name != nullptr ? name : "", value);
    try
    {
        // A failed push_back would otherwise leave the new record with no owner.
        m_attributes.push_back(record);
    }
    catch (...)
    {
        DeleteRecord(record);
        throw;
    }
    // A single attribute is trivially sorted, so the flag is cleared only from two on.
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
            // Only the first record with the name, in sorted order, is replaced.
            if (AttributeRecord* record = FindAttribute(name != nullptr ? name : ""))
            {
                // The copy is made before the old value is freed, so a failing copy leaves the old
                // value in place.
                char* copy = Copy(value);
                DeleteValue<T>(*record);
                record->value = copy;
                return;
            }
        }
        // Without replace, or with no record of that name, a second record with the same name may
        // be added.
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
    // Moving a node detaches it from its old parent; a null parent only detaches.
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    if (parent == nullptr)
        return;
    parent->m_children.push_back(m_nameRecord);
    m_parent = parent;
    // Only a second child can put the list out of order.
    if (parent->m_children.size() >= 2)
        parent->m_childrenSorted = false;
}

template <typename T>
void XMLNode<T>::RemoveChild(XMLNode* child)
{
    if (child == nullptr)
        return;
    // Children are found by their name record; a node that is not a child is ignored.
    const auto found = std::find(m_children.begin(), m_children.end(), child->m_nameRecord);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    m_childrenSorted = false;
    // The child's parent is cleared only when it points here.
    if (child->m_parent == this)
        child->m_parent = nullptr;
}

template <typename T>
void XMLNode<T>::ReadStringAttribute(const char* name, std::basic_string<T>& value)
{
    // An absent attribute leaves value as it was; one with a null value gives an empty string.
    if (const AttributeRecord* record = FindAttribute(name))
        value = record->value != nullptr ? record->value : std::basic_string<T>();
}

template <typename T>
void XMLNode<T>::ReadVector2Attribute(const char* name, ZephraEngine::Vector2& value)
{
    const AttributeRecord* record = FindAttribute(name);
    if (record == nullptr)
        return;
    // Starting at zero, a null value yields (0, 0).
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
    // Room is added on top of what the node already holds.
    m_attributes.reserve(m_attributes.size() + attributes);
    m_children.reserve(m_children.size() + children);
}

template <typename T>
std::unique_ptr<XMLNode<T>> XMLNode<T>::DeepCopy() const
{
    auto copyOne = [](const XMLNode& source)
    {
        // Each copy gets its own allocations, never a share of the source's storage.
        auto copy = std::make_unique<XMLNode>(source.m_name, source.m_text);
        copy->m_attributes.reserve(source.m_attributes.size());
        for (const AttributeRecord* record : source.m_attributes)
            copy->AppendAttribute(record->name, record->value);
        // AppendAttribute keeps the source's order, so the source's sorted flag holds for the copy
        // too.
        copy->m_attributesSorted = source.m_attributesSorted;
        copy->m_childrenSorted = false;
        copy->m_children.reserve(source.m_children.size());
        return copy;
    };
    std::unique_ptr<XMLNode> root = copyOne(*this);
    // An explicit list instead of recursion, so deep trees cannot exhaust the stack.
    std::vector<std::pair<const XMLNode*, XMLNode*>> pending{{this, root.get()}};
    while (!pending.empty())
    {
        const auto [source, target] = pending.back();
        pending.pop_back();
        for (const NameRecord* record : source->m_children)
        {
            std::unique_ptr<XMLNode> child = copyOne(*record->node);
            child->AppendChild(target);
            // Released only once attached: if a later copy throws, root's destructor frees every
            // node already placed.
            XMLNode* placed = child.release();
            // Only nodes with children need a visit of their own.
            if (!record->node->m_children.empty())
                pending.emplace_back(record->node, placed);
        }
    }
    return root;
}

template <typename T>
void XMLNode<T>::SetText(const T* text)
{
    // Setting a node's own text again does nothing.
    if (text == m_text)
        return;
    // The copy is made before the old text is freed, so text may point into the node's current
    // text.
    T* copy = text != nullptr && text[0] == 0 ? SharedEmptyText<T>() : Copy(text);
    if (m_text != SharedEmptyText<T>() && !IsInStorage(m_text))
        delete[] m_text;
    m_text = copy;
}

template <typename T>
void XMLNode<T>::AppendAttributes(const char* const* names, const T* const* values,
                                  std::size_t count)
{
    // A node tracks only one attribute block, so a second batch, or one above 32, is appended
    // record by record.
    if (m_attributeBlock != nullptr || count > kMostInOneBlock)
    {
        for (std::size_t i = 0; i < count; ++i)
            AppendAttribute(names[i], values[i]);
        return;
    }
    if (count == 0)
        return;
    std::size_t nameLengths[kMostInOneBlock];
    std::size_t valueSizes[kMostInOneBlock];
    const std::size_t total = MeasureAttributes(names, values, count, nameLengths, valueSizes);
    // Room first, so nothing can fail once the block is made.
    m_attributes.reserve(m_attributes.size() + count);
    m_attributeBlock = static_cast<char*>(::operator new(total));
    m_attributeBlockSize = total;
    char* at = m_attributeBlock;
    for (std::size_t i = 0; i < count; ++i)
    {
        m_attributes.push_back(BuildAttributeRecord(at, names[i] != nullptr ? names[i] : "",
                                                    nameLengths[i], values[i], valueSizes[i]));
        at += AttributeRecordSize<T>(nameLengths[i], valueSizes[i]);
    }
    if (m_attributes.size() >= 2)
        m_attributesSorted = false;
}

// The template is built only for char and wchar_t; any other character type will not link.
template class XMLNode<char>;
template class XMLNode<wchar_t>;

void GetAttributeIntPair(XMLNode<char>& node, const char* name, ZephraEngine::IntPoint& pair)
{
    // An absent attribute leaves pair as it was; one with a null value sets it to (0, 0).
    if (!node.HasAttribute(name))
        return;
    std::int32_t parsed[2] = {0, 0};
    if (const char* value = node.GetAttribute(name))
        ZephraEngine::ParseInts(value, parsed, 2);
    pair.x = parsed[0];
    pair.y = parsed[1];
}

} // namespace GameTools
