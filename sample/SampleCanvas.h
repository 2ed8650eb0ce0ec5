#pragma once

// A picture drawn with cairo in memory: the sample's art is made of a few
// shapes and gradients. Read back as straight (not premultiplied) RGBA rows
// from the top, or as a video frame.

#include <cstdint>
#include <initializer_list>
#include <string>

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

// From 8-bit channels.
constexpr Colour Bytes(int red, int green, int blue, int alpha = 255)
{
    return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
}

struct Point
{
    double x = 0.0;
    double y = 0.0;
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
    // Adds a rounded rectangle to the path as a sub-path of its own; the
    // radius is kept within half the shorter side.
    void RoundedRectangle(double x, double y, double width, double height, double radius);
    // A panel with rounded corners: the fill inside a border drawn wholly
    // within the rectangle. The fill replaces what lies under it, so a
    // see-through fill keeps its own alpha.
    void FramedPanel(double x, double y, double width, double height, double radius, double border,
                     const Colour& fill, const Colour& edge);
    // A disc with a rim of another colour inside its radius; the fill keeps
    // its own alpha as the panel's does.
    void FramedDisc(double x, double y, double radius, double rim, const Colour& fill,
                    const Colour& edge);
    // A closed shape; the outline (when line > 0) straddles its edges.
    void FillPolygon(std::initializer_list<Point> points, const Colour& fill, double line = 0.0,
                     const Colour& edge = {});
    // A soft round light fading to nothing at the radius.
    void Glow(double x, double y, double radius, const Colour& centre);
    // One line of UTF-8 text in DejaVu (serif or sans, bold) of that pixel
    // size, centred on x with its baseline at y, over a dark rim when
    // rim > 0 so it reads on any ground.
    void CentredText(double x, double baseline, double size, const std::string& text,
                     const Colour& colour, bool serif, double rim = 0.0);

    // A picture scaled into the rectangle (from the top left), over what
    // lies there.
    void Paint(const TestSupport::Picture& picture, double x, double y, double width,
               double height);

    TestSupport::Picture Picture() const;
    // A picture of one colour all over.
    static TestSupport::Picture Filled(std::uint32_t width, std::uint32_t height,
                                       const Colour& colour);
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
