/*
 * Draws the demo's pictures procedurally into Image objects, so no picture is read from disk.
 * MakeTile fills a 24-bit image row by row itself. The other three makers go through Paint32,
 * which maps each pixel centre into [-1, 1] and hands it to a per-pixel lambda that writes four
 * bytes. Byte, SmoothStep and Hue are the shared helpers for quantising, easing edges and
 * colour-wheel lookup.
 */
#include "demo/DemoPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/resources/Image.h"

using ZephraEngine::Image;

namespace QuillmoraDemo
{
namespace
{

std::uint8_t Byte(float value)
{
    // Clamps to [0, 1], scales to 255 and adds 0.5 so the cast rounds to nearest instead of
    // truncating: 0.5 gives 128, not 127.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float SmoothStep(float edge0, float edge1, float x)
{
    // edge0 and edge1 must differ. Passing edge1 below edge0, as MakeRing and MakeCard do, turns
    // the ramp into a falling one.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    // Hermite ease 3t² − 2t³, with zero slope at both ends; t = 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

// Red, green and blue of a hue in [0, 1) at full saturation and value.
void Hue(float hue, float& r, float& g, float& b)
{
    // Subtracting the floor wraps any hue into [0, 1), so 1.25 acts as 0.25. Scaling by 6 gives
    // one unit per colour-wheel sector.
    const float h = (hue - std::floor(hue)) * 6.0f;
    // Each channel is a clamped triangle over h. At h = 0, r = 1, g = 0, b = 0 (red). At h = 2, r
    // = 0, g = 1, b = 0.
    r = std::clamp(std::fabs(h - 3.0f) - 1.0f, 0.0f, 1.0f);
    g = std::clamp(2.0f - std::fabs(h - 2.0f), 0.0f, 1.0f);
    b = std::clamp(2.0f - std::fabs(h - 4.0f), 0.0f, 1.0f);
}

// Calls paint(x, y, pixel) for every pixel with x, y in [-1, 1] at pixel
// centres, y up (rows are stored bottom first).
template <typename Paint>
std::unique_ptr<Image> Paint32(std::uint32_t size, Paint paint)
{
    auto image = std::make_unique<Image>();
    // 32 bits per pixel, so the inner loop steps four bytes per pixel.
    image->Create(size, size, 32, true);
    for (std::uint32_t row = 0; row < size; ++row)
    {
        // Each row's start is fetched separately, so nothing assumes rows are packed back to back.
        std::uint8_t* pixel = image->GetRow(row);
        for (std::uint32_t column = 0; column < size; ++column, pixel += 4)
        {
            // Column c maps to (2c + 1) / size − 1. With size 4 the columns land at −0.75, −0.25,
            // 0.25 and 0.75, so ±1 itself is never sampled.
            const float x =
                (2.0f * static_cast<float>(column) + 1.0f) / static_cast<float>(size) - 1.0f;
            const float y =
                (2.0f * static_cast<float>(row) + 1.0f) / static_cast<float>(size) - 1.0f;
            paint(x, y, pixel);
        }
    }
    return image;
}

} // namespace

std::unique_ptr<Image> MakeTile(std::uint32_t size)
{
    auto image = std::make_unique<Image>();
    // 24 bits per pixel, three bytes each, matching the pixel += 3 step below.
    image->Create(size, size, 24, true);
    const float pi = std::numbers::pi_v<float>;
    for (std::uint32_t row = 0; row < size; ++row)
    {
        std::uint8_t* pixel = image->GetRow(row);
        for (std::uint32_t column = 0; column < size; ++column, pixel += 3)
        {
            // u and v lie in (0, 1) at pixel centres.
            const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(size);
            // Distance to the tile's edge, for the bevel and the grout line.
            const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
            // grout is 0 within 0.01 of the nearest side and reaches 1 by 0.03. Every side is
            // treated alike, so tiled copies meet in one continuous dark line.
            const float grout = SmoothStep(0.01f, 0.03f, edge);
            // Darkens to 0.85 at the grout and rises to full brightness 0.12 in from the edge.
            const float bevel = 0.85f + 0.15f * SmoothStep(0.03f, 0.12f, edge);
            // Eight sine cycles across the tile along each diagonal, giving ±0.08 around 0.92.
            // Whole cycles keep the pattern seamless when tiled.
            const float weave = 0.92f + 0.08f * std::sin(2.0f * pi * 8.0f * (u + v)) *
                                            std::sin(2.0f * pi * 8.0f * (u - v));
            // At the centre (u = v = 0.5): grout = 1, bevel = 1, weave = 0.92 +
            // 0.08·sin(8π)·sin(0) = 0.92, so light = 0.92. In the grout the first factor drops to
            // 0.35.
            const float light = (0.35f + 0.65f * grout) * bevel * weave;
            // The three bytes get slightly different scales (0.95, 0.9, 1) for a faint tint.
            pixel[0] = Byte(light * 0.95f);
            pixel[1] = Byte(light * 0.9f);
            pixel[2] = Byte(light);
        }
    }
    return image;
}

std::unique_ptr<Image> MakeGlow(std::uint32_t size)
{
    return Paint32(size,
                   [](float x, float y, std::uint8_t* pixel)
                   {
                       // 1 − r² is zero on and outside the unit circle. Squaring it softens the
                       // rim: at r = 0.5 it is 0.75, so alpha is 0.5625 and Byte gives 143.
                       const float falloff = std::max(0.0f, 1.0f - (x * x + y * y));
                       // The colour is constant, so only alpha carries the disc's shape.
                       pixel[0] = pixel[1] = pixel[2] = 255;
                       pixel[3] = Byte(falloff * falloff);
                   });
}

std::unique_ptr<Image> MakeRing(std::uint32_t size)
{
    const float pi = std::numbers::pi_v<float>;
    return Paint32(size,
                   [pi](float x, float y, std::uint8_t* pixel)
                   {
                       const float distance = std::sqrt(x * x + y * y);
                       // A rising ramp from 0.62 to 0.68 times a falling ramp from 0.95 down to
                       // 0.89. Alpha is therefore 1 between roughly 0.68 and 0.89 and 0 inside and
                       // outside that band.
                       const float band =
                           SmoothStep(0.62f, 0.68f, distance) * SmoothStep(0.95f, 0.89f, distance);
                       float r = 0.0f;
                       float g = 0.0f;
                       float b = 0.0f;
                       // atan2 returns [−π, π]; dividing by 2π and adding 0.5 maps it to [0, 1]. A
                       // point to the right (angle 0) gets hue 0.5, so h = 3 and the colour is r =
                       // 0, g = 1, b = 1. Both ends of the range wrap to the same red, so there is
                       // no seam.
                       Hue(std::atan2(y, x) / (2.0f * pi) + 0.5f, r, g, b);
                       pixel[0] = Byte(r);
                       pixel[1] = Byte(g);
                       pixel[2] = Byte(b);
                       pixel[3] = Byte(band);
                   });
}

std::unique_ptr<Image> MakeCard(std::uint32_t size)
{
    return Paint32(size,
                   [size](float x, float y, std::uint8_t* pixel)
                   {
                       // Rounded-rectangle distance: negative inside.
                       const float radius = 0.2f;
                       // qx and qy measure how far the point lies past an inner rectangle of
                       // half-size 0.8. outside is 0 on the rounded border. Anywhere inside that
                       // inner rectangle it stays at −0.2, so it is not a true interior distance.
                       const float qx = std::max(std::fabs(x) - (1.0f - radius), 0.0f);
                       const float qy = std::max(std::fabs(y) - (1.0f - radius), 0.0f);
                       const float outside = std::sqrt(qx * qx + qy * qy) - radius;
                       // One pixel's width in [−1, 1] space, for example 0.03125 at size 64.
                       // Coverage fades across ±one pixel around the border for antialiasing.
                       const float pixelWidth = 2.0f / static_cast<float>(size);
                       const float coverage = SmoothStep(pixelWidth, -pixelWidth, outside);
                       // 0 deeper than −0.1 and 1 beyond −0.06, so the frame is a thin band just
                       // inside the border.
                       const float frame = SmoothStep(-0.1f, -0.06f, outside);
                       // (x + 1) × 4 spans [0, 8), giving an 8 × 8 checker; (cellX + cellY) parity
                       // picks bright 1 or dim 0.55.
                       const int cellX = static_cast<int>(std::floor((x + 1.0f) * 4.0f));
                       const int cellY = static_cast<int>(std::floor((y + 1.0f) * 4.0f));
                       const float check = (cellX + cellY) % 2 == 0 ? 1.0f : 0.55f;
                       const float light = check * (1.0f - frame) + frame;
                       pixel[0] = Byte(light);
                       pixel[1] = Byte(light);
                       pixel[2] = Byte(light);
                       // Alpha is 0.8 of the coverage over the checker and full coverage on the
                       // frame.
                       pixel[3] = Byte(coverage * (0.8f + 0.2f * frame));
                   });
}

} // namespace QuillmoraDemo
