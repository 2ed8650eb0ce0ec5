/*
 * Hands out item room from blocks that double in size, starting at 16 items unless Reserve asks
 * for more first. The destructor frees the blocks but destroys no item.
 */
#include "quests/ItemStorage.h"

#include <algorithm>

namespace VovizUrozez
{

namespace
{

constexpr std::size_t kSmallestBlock = 16;

} // namespace

ItemStorage::~ItemStorage()
{
    for (const Block& block : m_blocks)
        std::allocator<Item>().deallocate(block.room, block.capacity);
}

void ItemStorage::Reserve(std::size_t count)
{
    if (m_blocks.empty())
        AddBlock(std::max(count, kSmallestBlock));
}

void ItemStorage::AddBlock()
{
    // Growth runs 16, 32, 64 items. The unused tail of a full block is kept and never reused.
    AddBlock(m_blocks.empty() ? kSmallestBlock : 2 * m_blocks.back().capacity);
}

void ItemStorage::AddBlock(std::size_t capacity)
{
    m_blocks.reserve(m_blocks.size() + 1);
    m_blocks.push_back({std::allocator<Item>().allocate(capacity), capacity});
    m_used = 0;
}

} // namespace VovizUrozez
