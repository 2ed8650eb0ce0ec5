#pragma once

// Writes the glyph quads of a font's page model (GUIFont::CreatePageModel),
// in order from quad 0, and keeps their box on the way, so the last quad
// sets the model's box without reading every vertex back. Text writes a quad
// per character, and a call costs about what a quad does: the writing is
// always inline.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Vector2.h"
#include "engine/resources/GUIFontFile.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{

struct BoundingBox;
class Model;

class GUIQuadWriter
{
public:
    // Where a coloured vertex's texture cell sits.
    static constexpr std::size_t kTextureOffset = 28;
    // Model::GetLocalBox's start: a side no coordinate passes stays there.
    static constexpr float kBoxStart = 100000.0f;

    // Locks the model's vertex buffer whole; a buffer without colours takes
    // no quad.
    explicit GUIQuadWriter(Model& model);

    // Unlocks a page model's vertex buffer and sets the model's box to the
    // local box (null: read back from the vertices).
    static void EndPage(Model& model, const BoundingBox* local);

    // Position and size (each truncated toward zero) and the glyph's texture
    // cell into quad quadIndex's corners; z and the normal stay as they
    // are. The corners' extent comes back in extent (x, x + w, y + h, y).
    [[gnu::always_inline]] static void WriteCorners(std::uint8_t* quad, const GUIGlyph& glyph,
                                                    const Vector2& position, const Vector2& size,
                                                    std::uint32_t packedColor, float (&extent)[4])
    {
        // Each value is truncated before the sums, so quads sit on whole
        // units.
        float whole[4] = {position.x, position.y, size.x, size.y};
        TruncateFour(whole);
        const auto [x, y, w, h] = whole;
        const float right = x + w;
        const float top = y + h;
        const float u1 = glyph.u + glyph.du;
        const float v1 = glyph.v + glyph.dv;
        const auto corner =
            [packedColor](std::uint8_t* vertex, float cornerX, float cornerY, float u, float v)
        {
            const float place[2] = {cornerX, cornerY};
            const float cell[2] = {u, v};
            std::memcpy(vertex, place, sizeof place);
            std::memcpy(vertex + VertexBuffer::kColorOffset, &packedColor, sizeof packedColor);
            std::memcpy(vertex + kTextureOffset, cell, sizeof cell);
        };
        corner(quad, x, top, glyph.u, v1);
        corner(quad + VertexBuffer::kColoredStride, x, y, glyph.u, glyph.v);
        corner(quad + 2 * VertexBuffer::kColoredStride, right, top, u1, v1);
        corner(quad + 3 * VertexBuffer::kColoredStride, right, y, u1, glyph.v);
        extent[0] = x;
        extent[1] = right;
        extent[2] = top;
        extent[3] = y;
    }

    // As GUIFont::WriteGlyphQuad: a quad outside the buffer is not written;
    // the last quad unlocks the buffer and sets the model's box, from the
    // kept box when every quad came in order, else read back.
    [[gnu::always_inline]] void Write(const GUIGlyph& glyph, std::uint32_t quadIndex,
                                      const Vector2& position, const Vector2& size,
                                      std::uint32_t packedColor)
    {
        if (quadIndex >= m_quadCount)
            return;
        float extent[4];
        WriteCorners(m_data + std::size_t(quadIndex) * 4 * VertexBuffer::kColoredStride, glyph,
                     position, size, packedColor, extent);
        if (quadIndex == m_nextQuad)
        {
            // The corners in the order the indices name them, with std::min
            // and std::max as GetLocalBox steps: the same box, signs of zero
            // and passed-over NaNs alike. A corner seen again changes
            // nothing.
            ++m_nextQuad;
            m_minX = std::min(std::min(m_minX, extent[0]), extent[1]);
            m_maxX = std::max(std::max(m_maxX, extent[0]), extent[1]);
            m_minY = std::min(std::min(m_minY, extent[2]), extent[3]);
            m_maxY = std::max(std::max(m_maxY, extent[2]), extent[3]);
        }
        else
        {
            m_inOrder = false;
        }
        if (quadIndex + 1 == m_quadCount && m_lastQuadEnds)
            EndInOrder();
    }

    // std::trunc of each value, four at once where the processor can: the
    // whole part through an integer round trip with the sign put back (-0.5
    // gives -0); values from 2^23 on are whole already and pass, as do
    // infinities and NaN.
    [[gnu::always_inline]] static void TruncateFour(float (&values)[4])
    {
#if defined(__SSE2__)
        const __m128 value = _mm_loadu_ps(values);
        const __m128 sign = _mm_set1_ps(-0.0f);
        const __m128 small = _mm_cmplt_ps(_mm_andnot_ps(sign, value), _mm_set1_ps(8388608.0f));
        const __m128 whole =
            _mm_or_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(value)), _mm_and_ps(value, sign));
        _mm_storeu_ps(values, _mm_or_ps(_mm_and_ps(small, whole), _mm_andnot_ps(small, value)));
#else
        for (float& value : values)
            value = std::trunc(value);
#endif
    }

private:
    void EndInOrder();

    Model* m_model;
    std::uint8_t* m_data;
    std::uint32_t m_quadCount = 0;
    // The buffer's vertices are whole quads: the last one ends it.
    bool m_lastQuadEnds = false;
    std::uint32_t m_nextQuad = 0;
    bool m_inOrder = true;
    float m_minX = kBoxStart;
    float m_minY = kBoxStart;
    float m_maxX = -kBoxStart;
    float m_maxY = -kBoxStart;
};

} // namespace ZephraEngine
