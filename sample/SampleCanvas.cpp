/*
 * Draws into an ARGB32 cairo image surface that the canvas owns, through one context shared by
 * every drawing call. Each method sets the source colour, builds a path and fills or strokes it.
 * Framed shapes first fill their border as an even-odd ring and then the inside, so a see-through
 * fill never blends with the border colour. Picture turns the surface's premultiplied words into
 * straight RGBA; Paint does the reverse for an incoming picture; ToYuv builds on Picture. Text
 * uses two font faces loaded once from files through FreeType.
 */
#include "sample/SampleCanvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tests/support/fonts/FontMaker.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{
namespace
{

// Adds 0.5 before truncating to round to the nearest value, and clamps out-of-range results to the
// byte range: 234.6 becomes 235, and -3 becomes 0.
std::uint8_t Clamp(double value)
{
    return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

constexpr const char* kSerifFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

// A face of the font file that lives as long as the program.
cairo_font_face_t* FontFile(const char* path)
{
    // The library is made on the first call and kept for later faces. Neither it nor any face is
    // freed here, and the FreeType face must outlive the cairo face made from it.
    static FT_Library library = nullptr;
    if (library == nullptr && FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType does not start");
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) != 0)
        throw std::runtime_error(std::string("cannot read the font ") + path);
    cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cairo cannot use the font ") + path);
    return made;
}

} // namespace

SampleCanvas::SampleCanvas(std::uint32_t width, std::uint32_t height)
    : m_width(width), m_height(height)
{
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                           static_cast<int>(height));
    // On failure cairo returns an error surface rather than null. It is destroyed before the
    // throw, and no context is made for it.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(m_surface);
        throw std::runtime_error("cairo cannot make a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " picture");
    }
    m_context = cairo_create(m_surface);
}

SampleCanvas::~SampleCanvas()
{
    // The context goes first because it holds a reference to the surface.
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}

void SampleCanvas::SetColour(const Colour& colour)
{
    cairo_set_source_rgba(m_context, colour.red, colour.green, colour.blue, colour.alpha);
}

void SampleCanvas::Clear()
{
    cairo_save(m_context);
    // CLEAR ignores the source and makes every pixel fully transparent. The restore puts the
    // previous operator back, so later fills draw over again.
    cairo_set_operator(m_context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m_context);
    cairo_restore(m_context);
}

void SampleCanvas::FillRectangle(double x, double y, double width, double height,
                                 const Colour& colour)
{
    SetColour(colour);
    cairo_rectangle(m_context, x, y, width, height);
    cairo_fill(m_context);
}

void SampleCanvas::FillCircle(double x, double y, double radius, const Colour& colour)
{
    SetColour(colour);
    // A new sub-path keeps the arc from being joined by a straight line to any current point.
    cairo_new_sub_path(m_context);
    cairo_arc(m_context, x, y, radius, 0.0, 6.283185307179586);
    cairo_fill(m_context);
}

void SampleCanvas::FillVerticalGradient(const Colour& top, const Colour& bottom)
{
    // The gradient runs from y = 0 to the canvas height in user space, so any transform set on the
    // context moves it too.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, 0.0, 0.0, m_height);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, top.red, top.green, top.blue, top.alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, bottom.red, bottom.green, bottom.blue,
                                      bottom.alpha);
    cairo_set_source(m_context, gradient);
    cairo_paint(m_context);
    cairo_pattern_destroy(gradient);
}

void SampleCanvas::StrokeRectangle(double x, double y, double width, double height, double line,
                                   const Colour& colour)
{
    SetColour(colour);
    cairo_set_line_width(m_context, line);
    cairo_rectangle(m_context, x, y, width, height);
    cairo_stroke(m_context);
}

void SampleCanvas::RoundedRectangle(double x, double y, double width, double height, double radius)
{
    constexpr double kQuarter = 1.5707963267948966;
    // Example: width 100, height 40 and radius 30 gives radius 20, and a negative radius gives 0.
    // The four arcs run clockwise from the top right, and each one joins the previous arc with a
    // straight side.
    radius = std::max(0.0, std::min(radius, std::min(width, height) / 2.0));
    cairo_new_sub_path(m_context);
    cairo_arc(m_context, x + width - radius, y + radius, radius, -kQuarter, 0.0);
    cairo_arc(m_context, x + width - radius, y + height - radius, radius, 0.0, kQuarter);
    cairo_arc(m_context, x + radius, y + height - radius, radius, kQuarter, 2.0 * kQuarter);
    cairo_arc(m_context, x + radius, y + radius, radius, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_close_path(m_context);
}

void SampleCanvas::FramedPanel(double x, double y, double width, double height, double radius,
                               double border, const Colour& fill, const Colour& edge)
{
    const double innerWidth = width - 2.0 * border;
    // When the border exceeds the corner radius, radius - border goes negative, and
    // RoundedRectangle clamps it to square corners.
    const double innerHeight = height - 2.0 * border;
    // The border as a ring, so a see-through fill does not show it through.
    cairo_new_path(m_context);
    RoundedRectangle(x, y, width, height, radius);
    RoundedRectangle(x + border, y + border, innerWidth, innerHeight, radius - border);
    cairo_save(m_context);
    // Under even-odd the inner rectangle is outside the fill, so only the ring takes the edge
    // colour. The restore brings back the default winding rule for later fills.
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(edge);
    cairo_fill(m_context);
    cairo_restore(m_context);
    SetColour(fill);
    // The inner path is built again because cairo_fill consumed the ring's path.
    RoundedRectangle(x + border, y + border, innerWidth, innerHeight, radius - border);
    cairo_fill(m_context);
}

void SampleCanvas::FramedDisc(double x, double y, double radius, double rim, const Colour& fill,
                              const Colour& edge)
{
    // When the rim is at least the radius, inner is 0 and the whole disc takes the edge colour.
    const double inner = std::max(0.0, radius - rim);
    cairo_new_path(m_context);
    cairo_arc(m_context, x, y, radius, 0.0, 6.283185307179586);
    // Without a new sub-path the inner circle would be joined to the outer one by a line, and the
    // ring would be cut.
    cairo_new_sub_path(m_context);
    cairo_arc(m_context, x, y, inner, 0.0, 6.283185307179586);
    cairo_save(m_context);
    cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(edge);
    cairo_fill(m_context);
    cairo_restore(m_context);
    FillCircle(x, y, inner, fill);
}

void SampleCanvas::FillPolygon(std::initializer_list<Point> points, const Colour& fill, double line,
                               const Colour& edge)
{
    cairo_new_path(m_context);
    for (const Point& point : points)
        cairo_line_to(m_context, point.x, point.y);
    cairo_close_path(m_context);
    SetColour(fill);
    if (line <= 0.0)
    {
        cairo_fill(m_context);
        return;
    }
    // The path is kept for the stroke, which is centred on it, so half the line lies outside the
    // fill.
    cairo_fill_preserve(m_context);
    SetColour(edge);
    cairo_set_line_width(m_context, line);
    cairo_set_line_join(m_context, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(m_context);
}

void SampleCanvas::Glow(double x, double y, double radius, const Colour& centre)
{
    // Full colour at the centre fades to the same colour at zero alpha on the radius, and the arc
    // below limits the fill to that circle.
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0.0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(light, 0.0, centre.red, centre.green, centre.blue,
                                      centre.alpha);
    cairo_pattern_add_color_stop_rgba(light, 1.0, centre.red, centre.green, centre.blue, 0.0);
    cairo_set_source(m_context, light);
    cairo_new_path(m_context);
    cairo_arc(m_context, x, y, radius, 0.0, 6.283185307179586);
    cairo_fill(m_context);
    cairo_pattern_destroy(light);
}

void SampleCanvas::CentredText(double x, double baseline, double size, const std::string& text,
                               const Colour& colour, bool serif, double rim)
{
    // The faces from their files, never through fontconfig: the same
    // letters on every machine, and no caches of a font library left over.
    static cairo_font_face_t* const serifFace = FontFile(kSerifFace);
    // These statics load each face once, on the first call, and every canvas shares them.
    static cairo_font_face_t* const sansFace = FontFile(TestSupport::kBoldFontFace);
    cairo_set_font_face(m_context, serif ? serifFace : sansFace);
    cairo_set_font_size(m_context, size);
    cairo_text_extents_t extents{};
    cairo_text_extents(m_context, text.c_str(), &extents);
    cairo_new_path(m_context);
    // Centres the ink rather than the advance: x_bearing is where the ink starts. Example: width
    // 100, x_bearing 3 and x 512 start the pen at 459, so the ink runs from 462 to 562.
    cairo_move_to(m_context, x - extents.width / 2.0 - extents.x_bearing, baseline);
    cairo_text_path(m_context, text.c_str());
    if (rim > 0.0)
    {
        // The inner half of the stroke lies under the fill, so the visible rim is rim wide. Its
        // alpha is 0.8 of the text's.
        SetColour({0.05, 0.04, 0.08, colour.alpha * 0.8});
        cairo_set_line_width(m_context, rim * 2.0);
        cairo_set_line_join(m_context, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(m_context);
    }
    SetColour(colour);
    cairo_fill(m_context);
}

void SampleCanvas::Paint(const TestSupport::Picture& picture, double x, double y, double width,
                         double height)
{
    // An empty picture returns here, which also avoids dividing by zero in the scale below.
    if (picture.width == 0 || picture.height == 0)
        return;
    cairo_surface_t* source = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(picture.width), static_cast<int>(picture.height));
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(source);
        throw std::runtime_error("cairo cannot make a surface for a picture");
    }
    // Flush before writing the bytes directly, and mark dirty afterwards so cairo reads the new
    // contents.
    cairo_surface_flush(source);
    unsigned char* data = cairo_image_surface_get_data(source);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(source));
    for (std::uint32_t row = 0; row < picture.height; ++row)
    {
        auto* words = reinterpret_cast<std::uint32_t*>(data + stride * row);
        for (std::uint32_t column = 0; column < picture.width; ++column)
        {
            const std::uint8_t* pixel = picture.At(column, row);
            const std::uint32_t alpha = pixel[3];
            std::uint32_t word = alpha << 24;
            for (int channel = 0; channel < 3; ++channel)
                word |= ((pixel[channel] * alpha + 127) / 255) << (16 - 8 * channel);
            words[column] = word;
        }
    }
    cairo_surface_mark_dirty(source);
    cairo_save(m_context);
    cairo_translate(m_context, x, y);
    // Maps picture pixels onto the target rectangle. The restore undoes the transform and the
    // source together.
    cairo_scale(m_context, width / picture.width, height / picture.height);
    cairo_set_source_surface(m_context, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_context), CAIRO_FILTER_GOOD);
    cairo_paint(m_context);
    cairo_restore(m_context);
    cairo_surface_destroy(source);
}

TestSupport::Picture SampleCanvas::Picture() const
{
    // Flush so that all pending drawing is in memory before the bytes are read.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(m_surface));
    TestSupport::Picture picture;
    picture.width = m_width;
    picture.height = m_height;
    picture.rgba.resize(std::size_t(m_width) * m_height * 4);
    for (std::uint32_t y = 0; y < m_height; ++y)
    {
        // Native-endian 32-bit words, alpha in the top byte, colour
        // premultiplied by it.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + stride * y);
        for (std::uint32_t x = 0; x < m_width; ++x)
        {
            const std::uint32_t word = row[x];
            const std::uint32_t alpha = word >> 24;
            std::uint8_t* pixel = picture.At(x, y);
            pixel[3] = static_cast<std::uint8_t>(alpha);
            // A fully transparent pixel reads as transparent black, which also avoids dividing by
            // zero.
            if (alpha == 0)
            {
                pixel[0] = pixel[1] = pixel[2] = 0;
                continue;
            }
            for (int channel = 0; channel < 3; ++channel)
            {
                const std::uint32_t value = (word >> (16 - 8 * channel)) & 0xFFu;
                // Undoes the premultiplication with rounding: value 100 and alpha 128 give (25500
                // + 64) / 128 = 199. The min caps the result when a channel exceeds its alpha.
                pixel[channel] = static_cast<std::uint8_t>(
                    std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha));
            }
        }
    }
    return picture;
}

TestSupport::Picture SampleCanvas::Filled(std::uint32_t width, std::uint32_t height,
                                          const Colour& colour)
{
    // The canvas starts transparent, so a colour with alpha below 1 gives a see-through picture.
    SampleCanvas canvas(width, height);
    canvas.FillRectangle(0, 0, width, height, colour);
    return canvas.Picture();
}

void SampleCanvas::ToYuv(TestSupport::YuvFrame& frame) const
{
    // A larger frame is allowed; only its top-left area, the size of the canvas, is written.
    if (frame.width < m_width || frame.height < m_height)
        throw std::runtime_error("the video frame is smaller than the picture");
    const TestSupport::Picture picture = Picture();
    // Chroma rows are half the frame's width, not the canvas's.
    const std::uint32_t chromaWidth = frame.width / 2;
    for (std::uint32_t y = 0; y < m_height; ++y)
    {
        for (std::uint32_t x = 0; x < m_width; ++x)
        {
            const std::uint8_t* pixel = picture.At(x, y);
            const double red = pixel[0];
            const double green = pixel[1];
            const double blue = pixel[2];
            frame.y[std::size_t(y) * frame.width + x] =
                Clamp(16.0 + 0.2568 * red + 0.5041 * green + 0.0979 * blue);
            // Chroma is written only at even x and even y, once for each 2 x 2 block.
            if (x % 2 != 0 || y % 2 != 0)
                continue;
            double sumRed = 0.0;
            double sumGreen = 0.0;
            double sumBlue = 0.0;
            for (std::uint32_t dy = 0; dy < 2; ++dy)
                for (std::uint32_t dx = 0; dx < 2; ++dx)
                {
                    const std::uint8_t* near =
                        picture.At(std::min(x + dx, m_width - 1), std::min(y + dy, m_height - 1));
                    sumRed += near[0];
                    sumGreen += near[1];
                    sumBlue += near[2];
                }
            sumRed /= 4.0;
            sumGreen /= 4.0;
            sumBlue /= 4.0;
            // Example: x 6, y 4 and a chroma width of 160 give index 2 * 160 + 3 = 323.
            const std::size_t at = std::size_t(y / 2) * chromaWidth + x / 2;
            frame.u[at] = Clamp(128.0 - 0.1482 * sumRed - 0.2910 * sumGreen + 0.4392 * sumBlue);
            frame.v[at] = Clamp(128.0 + 0.4392 * sumRed - 0.3678 * sumGreen - 0.0714 * sumBlue);
        }
    }
}

} // namespace SampleContent
