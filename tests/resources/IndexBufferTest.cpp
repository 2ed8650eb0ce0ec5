/*
 * Checks the index buffer through its getters: 2-byte indices up to capacity 65535 and 4-byte from
 * 65536, truncation of values written into a narrow buffer, the lock window that SetIndices and
 * Lock record, the dirty flag that UpdateRange clears and writes set again, and copies that
 * duplicate contents into storage of their own. Every test reads contents back with Indices, which
 * walks the whole capacity rather than the count in use, so unused slots show as zeros.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/IndexBuffer_D3D8.h"

using namespace ZephraEngine;

namespace
{

// Reads every slot up to the capacity, not up to GetCount, so slots past a lowered count still
// appear; capacity 0 gives an empty vector.
std::vector<std::uint32_t> Indices(const IndexBuffer& buffer)
{
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < buffer.GetCapacity(); ++i)
        indices.push_back(buffer.GetIndex(i));
    return indices;
}

TEST(IndexBuffer, WidthFollowsTheCapacity)
{
    struct Case
    {
        std::uint32_t capacity;
        bool wide;
    };
    // The width switches between capacity 65535, still 2 bytes per index, and 65536, which takes
    // 4; capacity 0 still builds a buffer with no slots.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{65535, false}, Case{65536, true}})
    {
        SCOPED_TRACE(c.capacity);
        const IndexBuffer_D3D8 buffer(true, c.capacity);
        EXPECT_EQ(c.wide, buffer.Is32Bit());
        EXPECT_EQ(c.wide ? 4u : 2u, buffer.GetIndexSize());
        EXPECT_EQ(c.capacity, buffer.GetCapacity());
        // A new buffer counts its whole capacity as in use and starts dirty, so the first
        // UpdateRange has a range to compute.
        EXPECT_EQ(c.capacity, buffer.GetCount());
        EXPECT_EQ(0u, buffer.GetFirstIndex());
        EXPECT_TRUE(buffer.IsRangeDirty());
        EXPECT_FALSE(buffer.IsLocked());
        EXPECT_EQ(std::vector<std::uint32_t>(c.capacity, 0), Indices(buffer));
    }
}

TEST(IndexBuffer, SetIndicesKeepsTheLow16BitsOfANarrowBuffer)
{
    // 0x12345 and 0x10000 need more than 16 bits: in a narrow buffer they keep only 0x2345 and 0.
    const std::vector<std::uint32_t> values = {0x12345, 7, 0xFFFF, 0x10000};
    IndexBuffer narrow(5, false);
    // Clearing the dirty flag first shows that SetIndices sets it again.
    narrow.UpdateRange();
    narrow.SetIndices(4, values.data());
    // Four values fill slots 0 to 3; slot 4 keeps its initial zero.
    EXPECT_EQ((std::vector<std::uint32_t>{0x2345, 7, 0xFFFF, 0, 0}), Indices(narrow));
    EXPECT_FALSE(narrow.IsLocked());
    // SetIndices records its write as a lock window from slot 0 over the values written and leaves
    // the buffer unlocked.
    EXPECT_EQ(0u, narrow.GetLockStart());
    EXPECT_EQ(4u, narrow.GetLockCount());
    EXPECT_TRUE(narrow.IsRangeDirty());

    IndexBuffer wide(65536, false);
    // Capacity 65536 makes the buffer 4 bytes wide, so all four values come back whole.
    wide.SetIndices(4, values.data());
    std::vector<std::uint32_t> written = Indices(wide);
    written.resize(4);
    EXPECT_EQ(values, written);

    // More values than room: only the capacity is written.
    IndexBuffer small(2, false);
    small.SetIndices(4, values.data());
    EXPECT_EQ((std::vector<std::uint32_t>{0x2345, 7}), Indices(small));
    // The recorded window shrinks with the clamp: 2 slots, not the 4 values offered.
    EXPECT_EQ(2u, small.GetLockCount());
}

TEST(IndexBuffer, UpdateRangeCoversTheIndicesInUseFromZero)
{
    IndexBuffer buffer(5, false);
    const std::uint32_t values[] = {7, 3, 9, 1, 20};
    buffer.SetIndices(5, values);
    // Only slots 0 to 2 (7, 3, 9) stay in use; the minimum of 3 shows that UpdateRange reads from
    // slot 0 whatever the first index, since from slot 2 it would find 1.
    buffer.SetCount(3);
    buffer.SetFirstIndex(2);
    buffer.UpdateRange();
    EXPECT_FALSE(buffer.IsRangeDirty());
    // The range is the largest index in use less the smallest, plus one: 9 - 3 + 1 = 7.
    EXPECT_EQ(3u, buffer.GetMinIndex());
    EXPECT_EQ(7u, buffer.GetVertexRange());

    buffer.SetCount(0);
    buffer.UpdateRange();
    // No indices in use gives zero for both minimum and range.
    EXPECT_EQ(0u, buffer.GetMinIndex());
    EXPECT_EQ(0u, buffer.GetVertexRange());

    // The count in use never passes the capacity.
    buffer.SetCount(6);
    // A count above the capacity is clamped to it: 6 becomes 5.
    EXPECT_EQ(5u, buffer.GetCount());
    buffer.UpdateRange();
    EXPECT_EQ(1u, buffer.GetMinIndex());
    // All five slots are now in use: minimum 1, range 20 - 1 + 1 = 20.
    EXPECT_EQ(20u, buffer.GetVertexRange());
}

TEST(IndexBuffer, LockMarksTheRangeStale)
{
    IndexBuffer buffer(6, true);
    buffer.UpdateRange();
    // Lock returns the data pointer advanced by start times the index size; capacity 6 is narrow,
    // so slot 2 lies 2 * 2 bytes in.
    EXPECT_EQ(buffer.GetData() + 2 * 2, buffer.Lock(2, 3));
    EXPECT_TRUE(buffer.IsLocked());
    // Locking alone marks the range dirty, before anything is written through the pointer.
    EXPECT_TRUE(buffer.IsRangeDirty());
    EXPECT_EQ(2u, buffer.GetLockStart());
    EXPECT_EQ(3u, buffer.GetLockCount());
    buffer.Unlock();
    EXPECT_FALSE(buffer.IsLocked());
}

TEST(IndexBuffer, CopiesKeepContentsCountsAndFirstIndex)
{
    // Capacity 4 gives a narrow source, in which 70000 is truncated, and 65536 a wide one; the
    // copies must match either way.
    for (const std::uint32_t capacity : {4u, 65536u})
    {
        SCOPED_TRACE(capacity);
        IndexBuffer source(capacity, true);
        const std::uint32_t values[] = {5, 70000, 2, 9};
        source.SetIndices(4, values);
        source.SetCount(3);
        source.SetFirstIndex(1);
        source.UpdateRange();

        const IndexBuffer_D3D8 exact(source);
        // The first argument is the flag that IsDynamic reports; the width still follows the
        // capacity of the source.
        const IndexBuffer_D3D8 converted(false, source);
        for (const IndexBuffer* copy :
             {static_cast<const IndexBuffer*>(&exact), static_cast<const IndexBuffer*>(&converted)})
        {
            EXPECT_EQ(source.Is32Bit(), copy->Is32Bit());
            EXPECT_EQ(capacity, copy->GetCapacity());
            EXPECT_EQ(3u, copy->GetCount());
            EXPECT_EQ(1u, copy->GetFirstIndex());
            EXPECT_EQ(Indices(source), Indices(*copy));
            // Each copy holds its own storage rather than sharing the source's.
            EXPECT_NE(source.GetData(), copy->GetData());
            EXPECT_FALSE(copy->IsLocked());
            EXPECT_EQ(0u, copy->GetLockStart());
            // A copy's lock window spans its whole capacity and it starts dirty, although the
            // source's range was updated.
            EXPECT_EQ(capacity, copy->GetLockCount());
            EXPECT_TRUE(copy->IsRangeDirty());
        }
        EXPECT_TRUE(exact.IsDynamic());
        EXPECT_FALSE(converted.IsDynamic());
    }
}

} // namespace
