#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "quests/Item.h"

namespace VovizUrozez
{

// Room for the items of one items file in a few blocks: a large file would
// otherwise cost an allocation and a free per item. The groups own the
// items and end their lives; the storage only frees the room, so it must
// outlive them.
class ItemStorage
{
public:
    // Ends an item's life and leaves its room to the storage.
    struct EndLife
    {
        void operator()(Item* item) const { std::destroy_at(item); }
    };
    using Pointer = std::unique_ptr<Item, EndLife>;

    ItemStorage() = default;
    ~ItemStorage();

    ItemStorage(const ItemStorage&) = delete;
    ItemStorage& operator=(const ItemStorage&) = delete;

    // Before the first item: room for count items in one block.
    void Reserve(std::size_t count);
    // Inline with the item's constructor: one per item node of a file.
    Pointer Make(const ItemNode& node)
    {
        if (m_blocks.empty() || m_used == m_blocks.back().capacity)
            AddBlock();
        Item* item = std::construct_at(m_blocks.back().room + m_used, node);
        ++m_used;
        return Pointer(item);
    }

private:
    struct Block
    {
        Item* room;
        std::size_t capacity;
    };

    // Twice the last block, or the smallest block for the first.
    void AddBlock();
    void AddBlock(std::size_t capacity);

    std::vector<Block> m_blocks;
    std::size_t m_used = 0;
};

} // namespace VovizUrozez
