#pragma once

// A picture drawn with cairo in memory: the sample's art is made of a few
// shapes and gradients. Read back as straight (not premultiplied) RGBA rows
// from the top, or as a video frame.

#include <cstdint>

#include <cairo.h>

#include "tests/support/ImageFixtures.h"

namespace TestSupport
{
struct YuvFrame;
}

namespace SampleContent
{

struct Colour
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

class SampleCanvas
{
public:
    // Transparent at first. Throws std::runtime_error when cairo cannot
    // make the surface.
    SampleCanvas(std::uint32_t width, std::uint32_t height);
    ~SampleCanvas();

    SampleCanvas(const SampleCanvas&) = delete;
    SampleCanvas& operator=(const SampleCanvas&) = delete;

    cairo_t* Context() const { return m_context; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }

    void SetColour(const Colour& colour);
    void Clear();
    void FillRectangle(double x, double y, double width, double height, const Colour& colour);
    void FillCircle(double x, double y, double radius, const Colour& colour);
    // A vertical gradient over the whole canvas.
    void FillVerticalGradient(const Colour& top, const Colour& bottom);
    void StrokeRectangle(double x, double y, double width, double height, double line,
                         const Colour& colour);

    TestSupport::Picture Picture() const;
    // Into a frame at least as large as the canvas (BT.601, studio range);
    // the chroma of each 2 x 2 block is their mean.
    void ToYuv(TestSupport::YuvFrame& frame) const;

private:
    std::uint32_t m_width;
    std::uint32_t m_height;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_context = nullptr;
};

} // namespace SampleContent
