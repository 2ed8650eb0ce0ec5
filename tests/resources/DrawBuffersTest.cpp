/*
 * Checks PrepareDrawBuffers, which takes a strip flag, a primitive count, an index buffer and a
 * vertex buffer, and returns whether the draw may go ahead. Two buffer subclasses append to one
 * shared list whenever Use is called, so a test can see that the vertices are bound before the
 * indices. The tests cover the index range and draw pointer left after a successful call. They
 * also cover the refusals, with their logged messages, for draws that run past the indices in use
 * or name vertices that do not exist.
 */
#include "engine/resources/DrawBuffers.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/IndexBuffer.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/support/ScopedServices.h"

using namespace ZephraEngine;

namespace
{

// Buffers that note the order in which they are used.
class NotedVertices : public VertexBuffer
{
public:
    // Keeps only a reference to the caller's list, so that list must outlive the buffer.
    NotedVertices(bool colored, std::uint32_t count, std::vector<std::string>& uses)
        : VertexBuffer(false, colored, count), m_uses(uses)
    {
    }
    void Use() override { m_uses.push_back("vertices"); }
    Color UnpackColor(std::uint32_t) const override { return {}; }
    std::uint32_t PackColor(const Color&) const override { return 0; }
    std::uint32_t SetPackedAlpha(std::uint32_t packed, float) const override { return packed; }

private:
    // A reference, so the vertex and index buffers append to the same vector and the test can read
    // their relative order.
    std::vector<std::string>& m_uses;
};

class NotedIndices : public IndexBuffer
{
public:
    NotedIndices(std::uint32_t count, std::vector<std::string>& uses)
        : IndexBuffer(count, false), m_uses(uses)
    {
    }
    void Use() override { m_uses.push_back("indices"); }

private:
    std::vector<std::string>& m_uses;
};

TEST(DrawBuffers, UsesBothBuffersAndDrawsFromTheFirstIndex)
{
    // Runs once with an index capacity of 8 and once with 65536, so the check below must hold for
    // whatever index width each capacity gives; the vertex colour flag changes with it.
    for (const std::uint32_t capacity : {8u, 65536u})
    {
        SCOPED_TRACE(capacity);
        std::vector<std::string> uses;
        NotedVertices vertices(capacity > 8, 12, uses);
        NotedIndices indices(capacity, uses);
        // Eight indices are in use and drawing starts at the third. The expected minimum and range
        // cover all eight values, not only the six drawn: the minimum is 0 and the maximum 11, so
        // the range is 11 - 0 + 1 = 12.
        const std::uint32_t values[] = {0, 0, 4, 5, 6, 11, 7, 5};
        indices.SetIndices(8, values);
        indices.SetCount(8);
        indices.SetFirstIndex(2);

        // Two list triangles from index 2 take indices 2 through 7, exactly the eight in use, so
        // the call must succeed.
        ASSERT_TRUE(PrepareDrawBuffers(false, 2, indices, vertices));
        EXPECT_EQ((std::vector<std::string>{"vertices", "indices"}), uses);
        EXPECT_FALSE(indices.IsRangeDirty());
        EXPECT_EQ(0u, indices.GetMinIndex());
        EXPECT_EQ(12u, indices.GetVertexRange());
        // The third index, 4, whatever the width.
        EXPECT_EQ(indices.GetData() + 2 * indices.GetIndexSize(), indices.GetDrawData());
        std::uint32_t third = 0;
        // Copies only GetIndexSize bytes into a zeroed 32-bit value, so on a little-endian machine
        // the same read works for both index widths.
        std::memcpy(&third, indices.GetDrawData(), indices.GetIndexSize());
        EXPECT_EQ(4u, third);
    }
}

TEST(DrawBuffers, RefusesDrawsOutsideTheBuffers)
{
    struct Case
    {
        const char* name;
        bool strip;
        std::uint32_t primitives;
        std::uint32_t firstIndex;
        std::uint32_t lastIndex; // the largest index in use
        std::uint32_t vertexCount;
        const wchar_t* refusal; // null when the draw goes ahead
    };
    // A list needs 3 indices per triangle and a strip needs the triangle count plus 2. A draw is
    // refused once the first index plus that need passes the 6 in use: a strip of 3 from index 2
    // needs 5, and 2 + 5 = 7 > 6. The overflow case needs 3 * 0x60000000 = 4831838208 indices,
    // which the message must state in full, beyond 32 bits. The last case is refused because 6
    // vertices only allow indices 0 to 5.
    const Case cases[] = {
        {"list fills the indices", false, 2, 0, 5, 6, nullptr},
        {"list one index too far", false, 2, 1, 5, 6,
         L"Indexed draw refused: 2 triangles from index 1 need 6 indices, 6 are in use"},
        {"strip fills the indices", true, 4, 0, 5, 6, nullptr},
        {"strip from an offset", true, 2, 2, 5, 6, nullptr},
        {"strip one index too far", true, 3, 2, 5, 6,
         L"Indexed draw refused: 3 triangles from index 2 need 5 indices, 6 are in use"},
        {"count overflows 32 bits", false, 0x60000000, 0, 5, 6, L"need 4831838208 indices"},
        {"index past the vertices", false, 2, 0, 6, 6,
         L"Indexed draw refused: indices reach vertex 6, 6 vertices exist"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::ScopedLog log;
        std::vector<std::string> uses;
        NotedVertices vertices(true, c.vertexCount, uses);
        NotedIndices indices(6, uses);
        // Only the last value varies per case, so it sets the largest index the vertex check sees;
        // the others stay at 4 or below.
        const std::uint32_t values[] = {0, 1, 2, 3, 4, c.lastIndex};
        indices.SetIndices(6, values);
        indices.SetFirstIndex(c.firstIndex);

        // Success is expected exactly when the case has no refusal text.
        EXPECT_EQ(c.refusal == nullptr,
                  PrepareDrawBuffers(c.strip, c.primitives, indices, vertices));
        if (c.refusal != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.refusal));
        }
        else
        {
            // A draw that goes ahead must log no refusal of any kind.
            EXPECT_FALSE(log.Contains(L"refused"));
        }
    }
}

TEST(DrawBuffers, AWrappedVertexRangeIsRefused)
{
    // Indices 0 and 0xFFFFFFFF span the whole 32-bit range, a range of 0.
    TestSupport::ScopedLog log;
    std::vector<std::string> uses;
    NotedVertices vertices(false, 4, uses);
    NotedIndices indices(65536, uses);
    const std::uint32_t values[] = {0, 0xFFFFFFFF, 1};
    indices.SetIndices(3, values);
    indices.SetCount(3);
    // One triangle from index 0 fits the 3 indices, so the refusal can only come from the vertex
    // check, which must quote the largest index rather than pass the wrapped range.
    EXPECT_FALSE(PrepareDrawBuffers(false, 1, indices, vertices));
    EXPECT_TRUE(log.Contains(L"indices reach vertex 4294967295, 4 vertices exist"));
}

} // namespace
