/*
 * Draws the sample's button pictures with cairo and writes their shader XML. DrawButtonFace gets a
 * look's colours from ColoursOf, clips to its cell, draws the face's shape and then any emblem
 * over it. ButtonNet lays the four looks out as a 2 x 2 picture, and ButtonShaderXml fills the
 * buttons' shader template with a name and a texture.
 */
#include "sample/SampleButtons.h"

#include <algorithm>

#include "sample/ContentTemplate.h"

namespace SampleContent
{
namespace
{

Colour Mix(const Colour& colour, double toward, double share)
{
    // Moves each channel the given share of the way toward the target, keeping alpha: 0.35 mixed
    // toward 1.0 by 0.4 gives 0.35 + 0.65 × 0.4 = 0.61.
    return {colour.red + (toward - colour.red) * share,
            colour.green + (toward - colour.green) * share,
            colour.blue + (toward - colour.blue) * share, colour.alpha};
}

// Brighter or darker in the same hue, where a mix toward white would wash
// it out.
Colour Scaled(const Colour& colour, double factor)
{
    // Each channel is capped at 1, so a bright colour saturates rather than going past the range:
    // 0.9 × 1.35 gives 1.0.
    return {std::min(1.0, colour.red * factor), std::min(1.0, colour.green * factor),
            std::min(1.0, colour.blue * factor), colour.alpha};
}

// Dim and colourless: a disabled button must not look like a choice.
Colour Grey(const Colour& colour)
{
    // These are the Rec. 601 luma weights. The next line maps luma 0..1 into 0.22..0.62, so even a
    // white face stays a mid grey.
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
    // Hover brightens the fill and lightens the edge. Pressed darkens both and adds a 2-pixel
    // inset with light from below. Disabled greys both. Fields left out keep inset 0 and sunk
    // false.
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
    // Normal uses the face's own colours unchanged.
    return {face.fill, face.edge};
}

// Lit from above, or from below when sunk; halfway down the face has its
// own colour.
void FillShaded(cairo_t* context, double top, double bottom, const LookColours& colours)
{
    // A lighter and a darker version of the fill form the gradient's two ends, and sunk swaps
    // them.
    const Colour light = Scaled(colours.fill, 1.2);
    const Colour dark = Scaled(colours.fill, 0.8);
    const Colour& upper = colours.sunk ? dark : light;
    const Colour& lower = colours.sunk ? light : dark;
    // The gradient runs from the shape's top to its bottom, not the cell's, so its ends follow the
    // shape.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, top, 0.0, bottom);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, upper.red, upper.green, upper.blue,
                                      upper.alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, lower.red, lower.green, lower.blue,
                                      lower.alpha);
    cairo_set_source(context, gradient);
    // Preserving the path lets the caller stroke the same outline afterwards.
    cairo_fill_preserve(context);
    // cairo_set_source holds its own reference, so the pattern can be released here.
    cairo_pattern_destroy(gradient);
}

void DrawBox(SampleCanvas& canvas, double x, double y, double width, double height,
             const ButtonFace& face, const LookColours& colours)
{
    cairo_t* context = canvas.Context();
    // The stroke is centred on the path, so the box is pulled in by half the edge width to keep
    // the whole edge inside the cell. A 100-wide cell with edge 3 and no inset gives a 97-wide box
    // starting at 1.5.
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
    // The margin is 12% of the shorter side, at least 2, plus the pressed inset. A 40 x 40 cell
    // gives 4.8, or 6.8 when pressed.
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
    // This relies on the four arrow shapes following ArrowUp in the order of the rows above: up,
    // down, left, right.
    const auto& triangle =
        points[static_cast<int>(face.shape) - static_cast<int>(ButtonShape::ArrowUp)];
    cairo_move_to(context, triangle[0][0], triangle[0][1]);
    cairo_line_to(context, triangle[1][0], triangle[1][1]);
    cairo_line_to(context, triangle[2][0], triangle[2][1]);
    cairo_close_path(context);
    // The gradient spans the triangle's own top and bottom, not the cell's.
    FillShaded(context, top, bottom, colours);
    canvas.SetColour(colours.edge);
    cairo_set_line_width(context, face.edgeWidth);
    // Round joins keep the sharp tips from ending in long mitre points.
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(context);
}

void DrawCross(SampleCanvas& canvas, double x, double y, double width, double height,
               const ButtonFace& face, const LookColours& colours)
{
    DrawBox(canvas, x, y, width, height, face, colours);
    cairo_t* context = canvas.Context();
    const double side = std::min(width, height);
    // Each arm reaches 22% of the shorter side from the centre. In a 40 x 40 cell that is 8.8 each
    // way, drawn with lines max(3, 5) = 5 wide.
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

// The emblem in a square of the cell's shorter side, centred, on a unit
// grid: lines and shapes in the edge colour over a dark rim, so it reads on
// any fill.
void DrawEmblem(SampleCanvas& canvas, double x, double y, double width, double height,
                ButtonEmblem emblem, const LookColours& colours)
{
    if (emblem == ButtonEmblem::None)
        return;
    cairo_t* context = canvas.Context();
    // The emblem takes 64% of the shorter side. When pressed it moves down and right by half the
    // inset, along with the face.
    const double side = std::min(width, height) * 0.64;
    cairo_save(context);
    cairo_translate(context, x + (width - side) / 2.0 + colours.inset * 0.5,
                    y + (height - side) / 2.0 + colours.inset * 0.5);
    // After the translate and scale the emblem is drawn on a 0..1 grid. The path outlives
    // cairo_restore, so the strokes below use pixel line widths rather than grid units.
    cairo_scale(context, side, side);
    cairo_new_path(context);
    const auto segment = [context](double x0, double y0, double x1, double y1)
    {
        cairo_move_to(context, x0, y0);
        cairo_line_to(context, x1, y1);
    };
    switch (emblem)
    {
    case ButtonEmblem::Lamp:
        // The bulb, its screw base and three rays above.
        cairo_arc(context, 0.5, 0.42, 0.24, 0.0, 6.283185307179586);
        cairo_rectangle(context, 0.38, 0.66, 0.24, 0.2);
        segment(0.5, 0.0, 0.5, 0.1);
        segment(0.1, 0.14, 0.18, 0.2);
        segment(0.9, 0.14, 0.82, 0.2);
        break;
    case ButtonEmblem::Skip:
        // Two triangles 0.4 wide, pointing right, starting at 0.08 and at 0.46.
        for (const double left : {0.08, 0.46})
        {
            cairo_move_to(context, left, 0.18);
            cairo_line_to(context, left + 0.4, 0.5);
            cairo_line_to(context, left, 0.82);
            cairo_close_path(context);
        }
        break;
    case ButtonEmblem::Book:
        // The cover with its spine down the left, the pages' edge along the
        // right and a band across.
        cairo_rectangle(context, 0.16, 0.06, 0.68, 0.88);
        segment(0.28, 0.06, 0.28, 0.94);
        segment(0.4, 0.3, 0.72, 0.3);
        segment(0.4, 0.42, 0.72, 0.42);
        break;
    case ButtonEmblem::Map:
        // Three folded panels, then a route to a cross.
        cairo_move_to(context, 0.04, 0.16);
        cairo_line_to(context, 0.34, 0.06);
        cairo_line_to(context, 0.66, 0.16);
        cairo_line_to(context, 0.96, 0.06);
        cairo_line_to(context, 0.96, 0.84);
        cairo_line_to(context, 0.66, 0.94);
        cairo_line_to(context, 0.34, 0.84);
        cairo_line_to(context, 0.04, 0.94);
        cairo_close_path(context);
        segment(0.34, 0.06, 0.34, 0.84);
        segment(0.66, 0.16, 0.66, 0.94);
        cairo_move_to(context, 0.16, 0.7);
        cairo_curve_to(context, 0.4, 0.7, 0.5, 0.4, 0.72, 0.36);
        segment(0.7, 0.26, 0.86, 0.42);
        segment(0.86, 0.26, 0.7, 0.42);
        break;
    case ButtonEmblem::None:
        break;
    }
    cairo_restore(context);
    // Joins and caps are set after the restore so they apply to the strokes below.
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    // A dark rim first, then the emblem's own strokes over it; the shapes
    // that close (bulb, arrows) are filled.
    const bool filled = emblem == ButtonEmblem::Lamp || emblem == ButtonEmblem::Skip;
    const double line = std::max(2.0, side * 0.08);
    canvas.SetColour({0.1, 0.07, 0.04, 0.85});
    // The rim is 3 pixels wider than the emblem's line, so 1.5 pixels of dark show on each side.
    cairo_set_line_width(context, line + 3.0);
    cairo_stroke_preserve(context);
    canvas.SetColour(colours.edge);
    // Lamp and Skip are also filled in the edge colour. The other emblems, including the book's
    // outline, are only stroked.
    if (filled)
        cairo_fill_preserve(context);
    cairo_set_line_width(context, line);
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
    // The emblem goes over every shape, in the colours of the current look.
    DrawEmblem(canvas, x, y, width, height, face.emblem, colours);
    // Restoring drops the clip and the line settings the drawing changed.
    cairo_restore(context);
}

TestSupport::Picture ButtonNet(std::uint32_t cellWidth, std::uint32_t cellHeight,
                               const ButtonFace& face)
{
    // Frame 0 goes top left, 1 top right, 2 bottom left and 3 bottom right, at (cellWidth,
    // cellHeight). Each frame number is cast to ButtonLook, so the looks' first four values give
    // the cell order.
    SampleCanvas canvas(cellWidth * 2, cellHeight * 2);
    for (std::uint32_t frame = 0; frame < 4; ++frame)
        DrawButtonFace(canvas, (frame % 2) * cellWidth, (frame / 2) * cellHeight, cellWidth,
                       cellHeight, face, static_cast<ButtonLook>(frame));
    return canvas.Picture();
}

std::string ButtonShaderXml(const std::string& name, const std::string& texture)
{
    // The template must use exactly ${name} and ${texture}, or Fill throws.
    return ContentTemplate::Sample("buttons/shader.xml.in")
        .Fill({{"name", name}, {"texture", texture}});
}

} // namespace SampleContent
