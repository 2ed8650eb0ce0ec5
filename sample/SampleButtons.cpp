#include "sample/SampleButtons.h"

#include <algorithm>

#include "sample/ContentTemplate.h"

namespace SampleContent
{
namespace
{

Colour Mix(const Colour& colour, double toward, double share)
{
    return {colour.red + (toward - colour.red) * share,
            colour.green + (toward - colour.green) * share,
            colour.blue + (toward - colour.blue) * share, colour.alpha};
}

// Brighter or darker in the same hue, where a mix toward white would wash
// it out.
Colour Scaled(const Colour& colour, double factor)
{
    return {std::min(1.0, colour.red * factor), std::min(1.0, colour.green * factor),
            std::min(1.0, colour.blue * factor), colour.alpha};
}

// Dim and colourless: a disabled button must not look like a choice.
Colour Grey(const Colour& colour)
{
    const double luma = 0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue;
    const double value = 0.22 + 0.4 * luma;
    return {value, value, value, colour.alpha};
}

struct LookColours
{
    Colour fill;
    Colour edge;
    // A pressed face shrinks a little and takes its light from below.
    double inset = 0.0;
    bool sunk = false;
};

LookColours ColoursOf(const ButtonFace& face, ButtonLook look)
{
    switch (look)
    {
    case ButtonLook::Hover:
        return {Scaled(face.fill, 1.35), Mix(face.edge, 1.0, 0.4)};
    case ButtonLook::Pressed:
        return {Scaled(face.fill, 0.65), Scaled(face.edge, 0.85), 2.0, true};
    case ButtonLook::Disabled:
        return {Grey(face.fill), Grey(face.edge)};
    case ButtonLook::Normal:
        break;
    }
    return {face.fill, face.edge};
}

// Lit from above, or from below when sunk; halfway down the face has its
// own colour.
void FillShaded(cairo_t* context, double top, double bottom, const LookColours& colours)
{
    const Colour light = Scaled(colours.fill, 1.2);
    const Colour dark = Scaled(colours.fill, 0.8);
    const Colour& upper = colours.sunk ? dark : light;
    const Colour& lower = colours.sunk ? light : dark;
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, top, 0.0, bottom);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, upper.red, upper.green, upper.blue,
                                      upper.alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, lower.red, lower.green, lower.blue,
                                      lower.alpha);
    cairo_set_source(context, gradient);
    cairo_fill_preserve(context);
    cairo_pattern_destroy(gradient);
}

void DrawBox(SampleCanvas& canvas, double x, double y, double width, double height,
             const ButtonFace& face, const LookColours& colours)
{
    cairo_t* context = canvas.Context();
    const double half = face.edgeWidth / 2.0;
    const double left = x + colours.inset + half;
    const double top = y + colours.inset + half;
    const double boxWidth = width - 2.0 * (colours.inset + half);
    const double boxHeight = height - 2.0 * (colours.inset + half);
    canvas.RoundedRectangle(left, top, boxWidth, boxHeight,
                            std::min(8.0, std::min(boxWidth, boxHeight) / 4.0));
    FillShaded(context, top, top + boxHeight, colours);
    canvas.SetColour(colours.edge);
    cairo_set_line_width(context, face.edgeWidth);
    cairo_stroke(context);
}

void DrawArrow(SampleCanvas& canvas, double x, double y, double width, double height,
               const ButtonFace& face, const LookColours& colours)
{
    cairo_t* context = canvas.Context();
    const double margin = std::max(2.0, std::min(width, height) * 0.12) + colours.inset;
    const double left = x + margin;
    const double right = x + width - margin;
    const double top = y + margin;
    const double bottom = y + height - margin;
    const double middleX = (left + right) / 2.0;
    const double middleY = (top + bottom) / 2.0;
    const double points[4][3][2] = {
        {{middleX, top}, {right, bottom}, {left, bottom}},
        {{middleX, bottom}, {left, top}, {right, top}},
        {{left, middleY}, {right, top}, {right, bottom}},
        {{right, middleY}, {left, bottom}, {left, top}},
    };
    const auto& triangle =
        points[static_cast<int>(face.shape) - static_cast<int>(ButtonShape::ArrowUp)];
    cairo_move_to(context, triangle[0][0], triangle[0][1]);
    cairo_line_to(context, triangle[1][0], triangle[1][1]);
    cairo_line_to(context, triangle[2][0], triangle[2][1]);
    cairo_close_path(context);
    FillShaded(context, top, bottom, colours);
    canvas.SetColour(colours.edge);
    cairo_set_line_width(context, face.edgeWidth);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(context);
}

void DrawCross(SampleCanvas& canvas, double x, double y, double width, double height,
               const ButtonFace& face, const LookColours& colours)
{
    DrawBox(canvas, x, y, width, height, face, colours);
    cairo_t* context = canvas.Context();
    const double side = std::min(width, height);
    const double reach = side * 0.22;
    const double middleX = x + width / 2.0;
    const double middleY = y + height / 2.0;
    canvas.SetColour(colours.edge);
    cairo_set_line_width(context, std::max(3.0, side / 8.0));
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(context, middleX - reach, middleY - reach);
    cairo_line_to(context, middleX + reach, middleY + reach);
    cairo_move_to(context, middleX + reach, middleY - reach);
    cairo_line_to(context, middleX - reach, middleY + reach);
    cairo_stroke(context);
}

} // namespace

ButtonFace MenuButtonFace()
{
    return {ButtonShape::Box, {0.43, 0.12, 0.12}, {0.90, 0.75, 0.35}, 3.0};
}

ButtonFace ArrowButtonFace(ButtonShape shape)
{
    return {shape, {0.92, 0.78, 0.45}, {0.35, 0.22, 0.10}, 1.5};
}

void DrawButtonFace(SampleCanvas& canvas, double x, double y, double width, double height,
                    const ButtonFace& face, ButtonLook look)
{
    const LookColours colours = ColoursOf(face, look);
    cairo_t* context = canvas.Context();
    cairo_save(context);
    // Nothing spills into a neighbouring cell of a net.
    cairo_rectangle(context, x, y, width, height);
    cairo_clip(context);
    switch (face.shape)
    {
    case ButtonShape::Box:
        DrawBox(canvas, x, y, width, height, face, colours);
        break;
    case ButtonShape::Cross:
        DrawCross(canvas, x, y, width, height, face, colours);
        break;
    case ButtonShape::ArrowUp:
    case ButtonShape::ArrowDown:
    case ButtonShape::ArrowLeft:
    case ButtonShape::ArrowRight:
        DrawArrow(canvas, x, y, width, height, face, colours);
        break;
    }
    cairo_restore(context);
}

TestSupport::Picture ButtonNet(std::uint32_t cellWidth, std::uint32_t cellHeight,
                               const ButtonFace& face)
{
    SampleCanvas canvas(cellWidth * 2, cellHeight * 2);
    for (std::uint32_t frame = 0; frame < 4; ++frame)
        DrawButtonFace(canvas, (frame % 2) * cellWidth, (frame / 2) * cellHeight, cellWidth,
                       cellHeight, face, static_cast<ButtonLook>(frame));
    return canvas.Picture();
}

std::string ButtonShaderXml(const std::string& name, const std::string& texture)
{
    return ContentTemplate::Sample("buttons/shader.xml.in")
        .Fill({{"name", name}, {"texture", texture}});
}

} // namespace SampleContent
