/*
 * Draws the shop scene's textures with cairo on SampleCanvas objects, then hands them out by
 * shader name or writes them all as PNG files. Most pictures first scale the cairo context so they
 * can be drawn in the layer's own units whatever the texture's size. The room also turns the
 * scene's bottom-up layer coordinates into cairo's top-down ones through RoomBox. Small helpers
 * set gradient sources, add ellipses, stroke lines and fill polygons on the canvas's context. Each
 * picture function calls them in painting order, so later fills cover earlier ones, and one name
 * table serves both ShopPicture and WriteShopPictures.
 */
#include "sample/SampleShopArt.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"

namespace SampleContent
{
namespace
{

constexpr double kPi = std::numbers::pi;
// The room's layer units: it is drawn as 1024 by 768 on a 1024 by 512 texture, and RoomBox flips y
// against this height.
constexpr double kRoomWidth = 1024.0;
constexpr double kRoomHeight = 768.0;

constexpr Colour kWallpaper{0.20, 0.29, 0.25};
constexpr Colour kWallpaperStripe{0.17, 0.25, 0.21};
constexpr Colour kOak{0.50, 0.32, 0.17};
constexpr Colour kShelfOak{0.62, 0.42, 0.24};
constexpr Colour kDarkOak{0.27, 0.16, 0.08};
constexpr Colour kCabinetBack{0.17, 0.10, 0.06};
constexpr Colour kBrass{0.88, 0.70, 0.28};
constexpr Colour kDarkBrass{0.55, 0.38, 0.10};
constexpr Colour kNightTop{0.07, 0.09, 0.25};
constexpr Colour kNightBottom{0.33, 0.28, 0.45};

Colour Shade(const Colour& colour, double factor)
{
    // Scales only the colour channels and keeps alpha, so a factor below 1 darkens and one above 1
    // lightens. For example, kCabinetBack at 1.6 has a red of 0.17 × 1.6 = 0.272.
    return {colour.red * factor, colour.green * factor, colour.blue * factor, colour.alpha};
}

// The picture drawn in the layer's units whatever the texture's size.
void InLayerUnits(SampleCanvas& canvas, double width, double height)
{
    // Multiplies the current matrix by texture size over layer size, 1024/1024 by 512/768 for the
    // room, so every later coordinate is in layer units. It must come before any drawing, and
    // nothing undoes it.
    cairo_scale(canvas.Context(), canvas.GetWidth() / width, canvas.GetHeight() / height);
}

// A box placed as the scene places layers: left, bottom, width, height, with
// y upwards (cairo's runs downwards).
void RoomBox(SampleCanvas& canvas, double x, double bottom, double width, double height,
             const Colour& colour)
{
    // Turns a bottom edge measured upward into cairo's top edge: a box at bottom 330 with height
    // 50 has its top at 768 - 330 - 50 = 388. This is only right under the room's 768-unit height.
    canvas.FillRectangle(x, kRoomHeight - bottom - height, width, height, colour);
}

void AddStop(cairo_pattern_t* pattern, double offset, const Colour& colour)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, colour.red, colour.green, colour.blue,
                                      colour.alpha);
}

// The source for the next fill: from one colour to another along a line.
void SetLinear(cairo_t* context, double x0, double y0, double x1, double y1, const Colour& from,
               const Colour& to)
{
    // The gradient runs in the current user space between the two points, and cairo pads
    // gradients, so points outside the line take the nearest end colour. Destroying the pattern at
    // once is fine because the context keeps its own reference to its source.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(pattern, 0.0, from);
    AddStop(pattern, 1.0, to);
    cairo_set_source(context, pattern);
    cairo_pattern_destroy(pattern);
}

void AddEllipse(cairo_t* context, double x, double y, double radiusX, double radiusY)
{
    // Save and restore bracket only the matrix change. The arc's path is kept in device space, so
    // it stays an ellipse after restore, while a later stroke's line width uses the restored,
    // unscaled matrix.
    cairo_save(context);
    cairo_translate(context, x, y);
    cairo_scale(context, radiusX, radiusY);
    // A separate sub-path keeps the arc from being joined by a line to any current point.
    cairo_new_sub_path(context);
    cairo_arc(context, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
    cairo_restore(context);
}

void Line(SampleCanvas& canvas, double x0, double y0, double x1, double y1, double width,
          const Colour& colour)
{
    cairo_t* context = canvas.Context();
    canvas.SetColour(colour);
    // The width and colour stay set on the context after the stroke, so later cairo calls that set
    // neither inherit them.
    cairo_set_line_width(context, width);
    cairo_move_to(context, x0, y0);
    cairo_line_to(context, x1, y1);
    cairo_stroke(context);
}

struct Point
{
    double x;
    double y;
};

void FillPolygon(SampleCanvas& canvas, std::initializer_list<Point> corners, const Colour& colour)
{
    cairo_t* context = canvas.Context();
    // After a fill or stroke there is no current point, so the first line_to acts as a move_to and
    // the polygon needs no starting move. Corners are in cairo's top-down units, not RoomBox's.
    for (const Point& corner : corners)
        cairo_line_to(context, corner.x, corner.y);
    cairo_close_path(context);
    canvas.SetColour(colour);
    cairo_fill(context);
}

// Jars, bottles and boxes that fill the shelves around what is sought.
void Jar(SampleCanvas& canvas, double x, double bottom, double width, double height,
         const Colour& glass)
{
    // The glass stops 6 short of the full height. The brass lid, 8 tall and 2 wider on each side,
    // overlaps its top by 2, and a white strip at alpha 0.25 runs up the left as a highlight. The
    // bottom given is the shelf top the jar stands on.
    RoomBox(canvas, x, bottom, width, height - 6, glass);
    RoomBox(canvas, x + 3, bottom + 4, 4, height - 16, {1.0, 1.0, 1.0, 0.25});
    RoomBox(canvas, x - 2, bottom + height - 8, width + 4, 8, kDarkBrass);
}

void Bottle(SampleCanvas& canvas, double x, double bottom, double width, double height,
            const Colour& glass)
{
    // The lower 60% is the body, the neck is the middle 30% of the width, and a 5-unit dark cork,
    // 40% wide, caps it. With height 64, the body is 38.4 and the neck 25.6.
    const double body = height * 0.6;
    RoomBox(canvas, x, bottom, width, body, glass);
    RoomBox(canvas, x + width * 0.35, bottom + body, width * 0.3, height - body, glass);
    RoomBox(canvas, x + width * 0.3, bottom + height - 5, width * 0.4, 5, kDarkOak);
}

void Box(SampleCanvas& canvas, double x, double bottom, double width, double height,
         const Colour& colour)
{
    RoomBox(canvas, x, bottom, width, height, colour);
    // StrokeRectangle takes cairo coordinates, so RoomBox's flip is repeated here by hand. The
    // rectangle is inset by 1 on each side so the 2-unit line stays inside the box.
    canvas.StrokeRectangle(x + 1, kRoomHeight - bottom - height + 1, width - 2, height - 2, 2,
                           Shade(colour, 0.6));
}

// An open cabinet with shelves whose tops are the given heights, the lowest
// shut behind two doors.
void Cabinet(SampleCanvas& canvas, double x, double width, const double (&shelves)[3])
{
    // Every cabinet spans room heights 220 to 650; only its x, width and shelf tops differ.
    constexpr double kBottom = 220.0;
    constexpr double kTop = 650.0;
    RoomBox(canvas, x, kBottom, width, kTop - kBottom, kDarkOak);
    // shelves[0] must be the lowest shelf: the dark back is painted from the top down to it, and
    // the doors fill the space below it.
    const double inner = shelves[0];
    cairo_t* context = canvas.Context();
    // The back lightens downward from kTop to the lowest shelf, 1.6 times brighter at the bottom.
    // The rectangle leaves a 14-unit frame of kDarkOak around it.
    SetLinear(context, 0, kRoomHeight - kTop, 0, kRoomHeight - inner, kCabinetBack,
              Shade(kCabinetBack, 1.6));
    cairo_rectangle(context, x + 14, kRoomHeight - (kTop - 14), width - 28, kTop - 14 - inner);
    cairo_fill(context);
    // The two doors leave 14 units of frame at each side and a 6-unit gap. For width 340, each
    // door is (340 - 34) / 2 = 153 wide, and the second starts at x + 173.
    const double doorWidth = (width - 34) / 2;
    for (int door = 0; door < 2; ++door)
    {
        const double left = x + 14 + door * (doorWidth + 6);
        // Doors start 10 above the cabinet's bottom and stop 14 below the lowest shelf. For a
        // lowest shelf at 330 they are 330 - 24 - 220 = 86 tall, with panels inset by 8.
        RoomBox(canvas, left, kBottom + 10, doorWidth, inner - 24 - kBottom, kOak);
        canvas.StrokeRectangle(left + 8, kRoomHeight - (inner - 22), doorWidth - 16,
                               inner - 40 - kBottom, 2, Shade(kOak, 0.7));
        // The first door's knob sits near its right edge and the second's near its left, so both
        // flank the gap, halfway up the doors.
        canvas.FillCircle(door == 0 ? left + doorWidth - 10 : left + 10,
                          kRoomHeight - (kBottom + 10 + (inner - 24 - kBottom) / 2), 4, kBrass);
    }
    for (const double top : shelves)
    {
        // Each board is 12 tall with its top exactly at the given height, which is where items'
        // bottoms are placed. A 3-unit strip darkens its underside.
        RoomBox(canvas, x + 8, top - 12, width - 16, 12, kShelfOak);
        RoomBox(canvas, x + 8, top - 12, width - 16, 3, Shade(kShelfOak, 0.6));
    }
    // The cornice is a dark board 10 wider on each side on top, with a lighter strip just under
    // it.
    RoomBox(canvas, x - 10, kTop, width + 20, 16, kDarkOak);
    RoomBox(canvas, x - 4, kTop - 4, width + 8, 4, kShelfOak);
}

// The shop's window on the rainy night, with a sill for the third coin.
void Window(SampleCanvas& canvas)
{
    cairo_t* context = canvas.Context();
    // The glass, 452 to 580 across and 266 to 614 up, sits inside this frame's 16-unit border,
    // shading from the dark night above to lighter below.
    RoomBox(canvas, 436, 250, 160, 380, kDarkOak);
    SetLinear(context, 0, kRoomHeight - 614, 0, kRoomHeight - 266, kNightTop, kNightBottom);
    cairo_rectangle(context, 452, kRoomHeight - 614, 128, 348);
    cairo_fill(context);
    canvas.FillCircle(548, kRoomHeight - 570, 14, {0.95, 0.93, 0.80});
    for (int i = 0; i < 14; ++i)
    {
        // Fourteen streaks 9 apart, with (i * 53) % 300 scattering their heights: for i = 3 the
        // start is y = 168 + 159 = 327. Each slants 4 left over 18 down.
        const double x = 458 + i * 9;
        const double y = kRoomHeight - 600 + (i * 53) % 300;
        Line(canvas, x, y, x - 4, y + 18, 1, {0.80, 0.85, 1.0, 0.35});
    }
    // A mullion and a transom split the glass into four panes.
    RoomBox(canvas, 513, 266, 6, 348, kDarkOak);
    RoomBox(canvas, 452, 437, 128, 6, kDarkOak);
    // A red valance over it.
    SetLinear(context, 0, kRoomHeight - 652, 0, kRoomHeight - 620, {0.62, 0.12, 0.12},
              {0.42, 0.06, 0.08});
    // The valance has a straight top from 428 to 604 and a right side down to 616. Four scallops,
    // each 44 wide and dipping 14 lower at their control points, then run leftward to x 428, and
    // closing the path returns up the left side.
    cairo_move_to(context, 428, kRoomHeight - 652);
    cairo_line_to(context, 604, kRoomHeight - 652);
    cairo_line_to(context, 604, kRoomHeight - 616);
    for (int fold = 4; fold > 0; --fold)
        cairo_curve_to(context, 428 + fold * 44 - 10, kRoomHeight - 602, 428 + fold * 44 - 34,
                       kRoomHeight - 602, 428 + (fold - 1) * 44, kRoomHeight - 616);
    cairo_close_path(context);
    cairo_fill(context);
    // The sill's top, at 250, is the frame's bottom.
    RoomBox(canvas, 430, 236, 168, 14, kShelfOak);
    RoomBox(canvas, 430, 236, 168, 3, Shade(kShelfOak, 0.6));
}

void HangingLamp(SampleCanvas& canvas, double x)
{
    cairo_t* context = canvas.Context();
    // The glow has radius 150 around the bulb and is painted over the whole canvas. Its outer stop
    // is transparent and gradients pad with that stop, so only the circle is tinted. It goes down
    // before the cord and shade so they stay unlit; coordinates here are cairo's top-down ones.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, 86, 0, x, 86, 150);
    AddStop(glow, 0.0, {1.0, 0.85, 0.45, 0.45});
    AddStop(glow, 1.0, {1.0, 0.80, 0.35, 0.0});
    cairo_set_source(context, glow);
    cairo_paint(context);
    cairo_pattern_destroy(glow);
    Line(canvas, x, 40, x, 58, 2, {0.1, 0.1, 0.1});
    FillPolygon(canvas, {{x - 10, 58}, {x + 10, 58}, {x + 30, 80}, {x - 30, 80}},
                {0.15, 0.30, 0.20});
    canvas.FillCircle(x, 84, 7, {1.0, 0.95, 0.70});
}

void Clock(SampleCanvas& canvas, double x, double y)
{
    canvas.FillCircle(x, y, 34, kDarkBrass);
    canvas.FillCircle(x, y, 29, {0.95, 0.92, 0.82});
    // Twelve ticks, one every pi/6, each running from radius 23 to 27. The two hands are fixed
    // lines.
    for (int hour = 0; hour < 12; ++hour)
    {
        const double angle = hour * kPi / 6.0;
        Line(canvas, x + 23 * std::cos(angle), y + 23 * std::sin(angle), x + 27 * std::cos(angle),
             y + 27 * std::sin(angle), 2, {0.2, 0.2, 0.2});
    }
    Line(canvas, x, y, x + 12, y - 9, 3, {0.1, 0.1, 0.1});
    Line(canvas, x, y, x - 4, y - 22, 2, {0.1, 0.1, 0.1});
}

// The shop: striped wallpaper, two cabinets of shelves either side of the
// window, a lamp, a clock and a ledge over the door for the piece. Shelf
// and sill tops are where the things sought stand.
TestSupport::Picture Room()
{
    // The texture is two thirds of the layer's height; InLayerUnits squeezes the 768-unit drawing
    // into 512 rows, and the layer stretches it back.
    SampleCanvas canvas(1024, 512);
    InLayerUnits(canvas, kRoomWidth, kRoomHeight);
    canvas.FillRectangle(0, 0, kRoomWidth, kRoomHeight, kWallpaper);
    // Sixteen stripes every 64 units from 40, the last spanning 1000 to 1020.
    for (int stripe = 0; stripe < 16; ++stripe)
        canvas.FillRectangle(stripe * 64 + 40, 0, 20, kRoomHeight, kWallpaperStripe);
    // The floor is 160 units with seams every 20, from 20 to 140. The dark band from 728 runs to
    // the top.
    RoomBox(canvas, 0, 0, kRoomWidth, 160, Shade(kOak, 0.8));
    for (int seam = 1; seam < 8; ++seam)
        RoomBox(canvas, 0, seam * 20, kRoomWidth, 2, kDarkOak);
    RoomBox(canvas, 0, 728, kRoomWidth, 40, kDarkOak);

    // Shelf tops are also the bottoms of the items below them: 330, 470 and 560 on the left, and
    // 320, 420 and 530 on the right. The window is drawn after the cabinets, between them from 436
    // to 596.
    Cabinet(canvas, 80, 340, {330, 470, 560});
    Cabinet(canvas, 600, 260, {320, 420, 530});
    Window(canvas);

    // Left cabinet: coin_1 on the lowest shelf, the cup above, the book on top.
    Jar(canvas, 100, 330, 36, 50, {0.30, 0.45, 0.70, 0.9});
    Jar(canvas, 150, 330, 28, 40, {0.35, 0.60, 0.35, 0.9});
    Box(canvas, 300, 330, 90, 36, {0.55, 0.35, 0.30});
    Bottle(canvas, 110, 470, 20, 64, {0.25, 0.50, 0.30});
    Bottle(canvas, 140, 470, 20, 52, {0.55, 0.25, 0.20});
    Box(canvas, 190, 470, 100, 28, {0.40, 0.40, 0.55});
    // This box's bottom, 498, is the top of the box under it (470 + 28), so it stacks on it.
    Box(canvas, 200, 498, 80, 24, {0.60, 0.55, 0.35});
    Jar(canvas, 240, 560, 40, 46, {0.70, 0.55, 0.30, 0.9});
    Jar(canvas, 300, 560, 30, 36, {0.45, 0.30, 0.55, 0.9});
    Jar(canvas, 350, 560, 30, 36, {0.30, 0.55, 0.55, 0.9});
    // Right cabinet: the bell in the middle, coin_2 at the top's left.
    Box(canvas, 620, 320, 80, 40, {0.35, 0.45, 0.35});
    Jar(canvas, 740, 320, 36, 44, {0.65, 0.40, 0.25, 0.9});
    Jar(canvas, 800, 320, 36, 52, {0.30, 0.45, 0.70, 0.9});
    Bottle(canvas, 630, 420, 22, 60, {0.20, 0.40, 0.55});
    Bottle(canvas, 662, 420, 22, 50, {0.50, 0.45, 0.20});
    Bottle(canvas, 694, 420, 22, 66, {0.35, 0.20, 0.40});
    Jar(canvas, 680, 530, 40, 50, {0.50, 0.60, 0.35, 0.9});
    Box(canvas, 760, 530, 80, 30, {0.55, 0.30, 0.30});

    // The lamp comes after the shelves and their contents, so its glow brightens whatever lies
    // within 150 units of the bulb.
    HangingLamp(canvas, 300);
    // The door's frame, the ledge above it and the clock.
    RoomBox(canvas, 886, 196, 118, 238, kDarkOak);
    // The ledge runs from 548 to 560, above the door frame, whose top is 196 + 238 = 434.
    RoomBox(canvas, 866, 548, 148, 12, kShelfOak);
    RoomBox(canvas, 866, 548, 148, 3, Shade(kShelfOak, 0.6));
    // Each bracket is a triangle pointing down from the ledge's underside at 548 to 28 below it,
    // in cairo units.
    for (const double bracket : {884.0, 996.0})
        FillPolygon(canvas,
                    {{bracket - 6, kRoomHeight - 548},
                     {bracket + 6, kRoomHeight - 548},
                     {bracket, kRoomHeight - 520}},
                    kDarkOak);
    Clock(canvas, 945, kRoomHeight - 680);
    return canvas.Picture();
}

// The counter's top and its panelled front.
TestSupport::Picture Counter()
{
    // Drawn in cairo's top-down units, 60 tall on 64 rows: a 10-unit top board with a highlight at
    // 1, a dark lip at 10, eight inset panels 128 apart, and a brass strip at 54.
    SampleCanvas canvas(1024, 64);
    InLayerUnits(canvas, 1024, 60);
    canvas.FillRectangle(0, 0, 1024, 60, kOak);
    canvas.FillRectangle(0, 0, 1024, 10, kShelfOak);
    canvas.FillRectangle(0, 1, 1024, 2, Shade(kShelfOak, 1.25));
    canvas.FillRectangle(0, 10, 1024, 3, kDarkOak);
    for (int panel = 0; panel < 8; ++panel)
    {
        canvas.FillRectangle(panel * 128 + 12, 18, 104, 32, Shade(kOak, 1.12));
        canvas.StrokeRectangle(panel * 128 + 12, 18, 104, 32, 2, kDarkOak);
    }
    canvas.FillRectangle(0, 54, 1024, 2, kBrass);
    return canvas.Picture();
}

// The way back to the yard: a glazed shop door.
TestSupport::Picture Door()
{
    // A 90 by 220 door is squeezed onto a 64 by 256 texture; its shapes come right only once the
    // layer stretches it. It has four panes above, two panels below, a brass knob and a kick
    // plate.
    SampleCanvas canvas(64, 256);
    InLayerUnits(canvas, 90, 220);
    cairo_t* context = canvas.Context();
    canvas.FillRectangle(0, 0, 90, 220, kOak);
    canvas.StrokeRectangle(2, 2, 86, 216, 4, kDarkOak);
    SetLinear(context, 0, 16, 0, 96, kNightTop, kNightBottom);
    cairo_rectangle(context, 14, 16, 62, 80);
    cairo_fill(context);
    canvas.FillRectangle(43, 16, 4, 80, kDarkOak);
    canvas.FillRectangle(14, 54, 62, 4, kDarkOak);
    for (const double left : {14.0, 48.0})
        canvas.StrokeRectangle(left, 112, 28, 86, 2, kDarkOak);
    canvas.FillCircle(76, 124, 5, kBrass);
    canvas.FillRectangle(6, 204, 78, 10, kBrass);
    return canvas.Picture();
}

// A gold coin with a raised rim and a star struck on its face.
TestSupport::Picture Coin()
{
    // With no InLayerUnits, the 32 by 32 pixels are used directly: a dark rim, then a face whose
    // bright centre is offset up and left to (12, 12).
    SampleCanvas canvas(32, 32);
    cairo_t* context = canvas.Context();
    canvas.FillCircle(16, 16, 15, kDarkBrass);
    cairo_pattern_t* face = cairo_pattern_create_radial(12, 12, 1, 16, 16, 13);
    AddStop(face, 0.0, {1.0, 0.92, 0.50});
    AddStop(face, 1.0, {0.86, 0.64, 0.16});
    cairo_set_source(context, face);
    // Destroying the pattern before the fill is fine because the context holds its own reference
    // once the pattern is its source.
    cairo_pattern_destroy(face);
    cairo_arc(context, 16, 16, 12.5, 0, 2 * kPi);
    cairo_fill(context);
    canvas.SetColour(kDarkBrass);
    cairo_set_line_width(context, 1.2);
    cairo_arc(context, 16, 16, 9, 0, 2 * kPi);
    cairo_stroke(context);
    for (int point = 0; point < 10; ++point)
    {
        // The star has ten points alternating between radius 6 and 2.6, pi/5 apart, starting
        // straight up at -pi/2 since y runs down. Its first line_to acts as a move because the
        // stroke above cleared the path.
        const double angle = -kPi / 2 + point * kPi / 5;
        const double reach = point % 2 == 0 ? 6.0 : 2.6;
        cairo_line_to(context, 16 + reach * std::cos(angle), 16 + reach * std::sin(angle));
    }
    cairo_close_path(context);
    cairo_fill(context);
    canvas.SetColour({1.0, 1.0, 1.0, 0.5});
    cairo_set_line_width(context, 1.5);
    // A short white arc on the upper left, from 1.1 pi to 1.45 pi, makes a glint.
    cairo_arc(context, 16, 16, 12, kPi * 1.1, kPi * 1.45);
    cairo_stroke(context);
    return canvas.Picture();
}

// A brass shop bell: a wooden knob, the flared body and its clapper.
TestSupport::Picture Bell()
{
    SampleCanvas canvas(64, 64);
    InLayerUnits(canvas, 56, 64);
    cairo_t* context = canvas.Context();
    // The knob and its stem go down first; the body drawn next covers the stem's lower end. The
    // clapper at y 58 hangs below the lip at 53.
    canvas.FillRectangle(25, 9, 6, 9, kDarkOak);
    canvas.FillCircle(28, 8, 6, kOak);
    canvas.FillCircle(28, 58, 4.5, kDarkBrass);
    // The outline is a dome from 18 to 38 at y 24, flaring out to 3 and 53 at the lip, with a
    // curved bottom edge, closed before filling.
    cairo_move_to(context, 18, 24);
    cairo_curve_to(context, 18, 13, 38, 13, 38, 24);
    cairo_curve_to(context, 38, 36, 44, 44, 53, 50);
    cairo_line_to(context, 53, 53);
    cairo_curve_to(context, 40, 56, 16, 56, 3, 53);
    cairo_line_to(context, 3, 50);
    cairo_curve_to(context, 12, 44, 18, 36, 18, 24);
    cairo_close_path(context);
    // The horizontal gradient's bright stop at 0.35 puts the shine left of centre. The rim line
    // and the white streak are stroked over it.
    cairo_pattern_t* metal = cairo_pattern_create_linear(2, 0, 54, 0);
    AddStop(metal, 0.0, {0.60, 0.42, 0.12});
    AddStop(metal, 0.35, {1.0, 0.88, 0.45});
    AddStop(metal, 1.0, {0.75, 0.55, 0.18});
    cairo_set_source(context, metal);
    cairo_fill(context);
    cairo_pattern_destroy(metal);
    canvas.SetColour(kDarkBrass);
    cairo_set_line_width(context, 2);
    cairo_move_to(context, 6, 48);
    cairo_curve_to(context, 20, 52, 36, 52, 50, 48);
    cairo_stroke(context);
    Line(canvas, 23, 22, 17, 44, 2, {1.0, 1.0, 1.0, 0.45});
    return canvas.Picture();
}

// A porcelain cup of tea with a blue band, on its saucer.
TestSupport::Picture Cup()
{
    SampleCanvas canvas(64, 64);
    InLayerUnits(canvas, 56, 48);
    cairo_t* context = canvas.Context();
    // The saucer comes first so the cup covers it; fill_preserve keeps the ellipse for its blue
    // edge stroke.
    AddEllipse(context, 24, 42, 22, 5);
    canvas.SetColour({0.92, 0.92, 0.88});
    cairo_fill_preserve(context);
    canvas.SetColour({0.45, 0.50, 0.65});
    cairo_set_line_width(context, 1);
    cairo_stroke(context);
    canvas.SetColour({0.90, 0.90, 0.87});
    cairo_set_line_width(context, 3.5);
    // The handle is a right half circle of radius 7, stroked thick before the body so the body
    // hides its ends.
    cairo_arc(context, 42, 22, 7, -kPi / 2, kPi / 2);
    cairo_stroke(context);
    cairo_move_to(context, 6, 12);
    cairo_line_to(context, 42, 12);
    cairo_curve_to(context, 42, 30, 36, 40, 24, 40);
    cairo_curve_to(context, 12, 40, 6, 30, 6, 12);
    cairo_close_path(context);
    SetLinear(context, 6, 0, 42, 0, {1.0, 1.0, 0.98}, {0.72, 0.72, 0.70});
    // Between save and restore, the preserved body path becomes the clip, so the blue band from 19
    // to 23 shows only inside the cup. The clip also uses up the path, and restore lifts the clip
    // again.
    cairo_save(context);
    cairo_fill_preserve(context);
    cairo_clip(context);
    canvas.FillRectangle(0, 19, 56, 4, {0.22, 0.38, 0.75});
    cairo_restore(context);
    // The tea's surface at the rim, filled brown with a pale edge.
    AddEllipse(context, 24, 12, 18, 3.5);
    canvas.SetColour({0.50, 0.28, 0.12});
    cairo_fill_preserve(context);
    canvas.SetColour({0.85, 0.85, 0.82});
    cairo_set_line_width(context, 1.2);
    cairo_stroke(context);
    return canvas.Picture();
}

// A red book standing: gilt bands on the spine, a gilt frame on the cover
// and a ribbon below.
TestSupport::Picture Book()
{
    SampleCanvas canvas(128, 64);
    InLayerUnits(canvas, 72, 48);
    // The ribbon and page edge are drawn before the cover so the cover overlaps them; the darker
    // spine then covers the cover's left side.
    canvas.FillRectangle(56, 40, 4, 8, {0.20, 0.35, 0.70});
    canvas.FillRectangle(62, 5, 8, 34, {0.95, 0.90, 0.78});
    canvas.FillRectangle(14, 2, 52, 40, {0.70, 0.14, 0.14});
    canvas.StrokeRectangle(19, 7, 44, 30, 1.5, kBrass);
    canvas.FillRectangle(2, 2, 12, 40, {0.48, 0.08, 0.08});
    for (const double band : {8.0, 14.0, 30.0, 36.0})
        canvas.FillRectangle(2, band, 12, 2, kBrass);
    // A brass diamond at the centre of the cover's frame.
    FillPolygon(canvas, {{41, 14}, {47, 22}, {41, 30}, {35, 22}}, kBrass);
    return canvas.Picture();
}

// A jigsaw piece: knobs to the top and the right, a socket on the left.
TestSupport::Picture Piece()
{
    SampleCanvas canvas(64, 32);
    InLayerUnits(canvas, 40, 30);
    cairo_t* context = canvas.Context();
    // Adds the body rectangle and the top and right knob circles as separate sub-paths, shifted
    // together so one outline serves both the shadow and the face.
    const auto outline = [context](double shift)
    {
        cairo_rectangle(context, 6 + shift, 9 + shift, 24, 19);
        cairo_new_sub_path(context);
        cairo_arc(context, 18 + shift, 7 + shift, 5, 0, 2 * kPi);
        cairo_new_sub_path(context);
        cairo_arc(context, 33 + shift, 18 + shift, 5, 0, 2 * kPi);
    };
    // The shadow goes first, offset 1.2 down and right, and the face at no offset is painted over
    // it.
    outline(1.2);
    canvas.SetColour({0.30, 0.22, 0.45});
    cairo_fill(context);
    outline(0.0);
    SetLinear(context, 0, 2, 0, 28, {0.72, 0.60, 0.92}, {0.50, 0.38, 0.70});
    cairo_fill(context);
    cairo_save(context);
    // CLEAR makes everything inside the circle at the left edge transparent, cutting the socket
    // through both face and shadow. The restore returns the operator to its previous setting.
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_arc(context, 6, 18, 4.5, 0, 2 * kPi);
    cairo_fill(context);
    cairo_restore(context);
    return canvas.Picture();
}

// The board a plate's text is written on.
TestSupport::Picture Plate()
{
    SampleCanvas canvas(512, 128);
    InLayerUnits(canvas, 400, 110);
    cairo_t* context = canvas.Context();
    constexpr double kRadius = 14;
    // Four quarter arcs of radius 14 sit at the corners of 6..394 by 6..104, and cairo joins each
    // arc to the previous one with a straight edge. new_sub_path keeps the first arc from joining
    // a stale point.
    cairo_new_sub_path(context);
    cairo_arc(context, 6 + kRadius, 6 + kRadius, kRadius, kPi, 1.5 * kPi);
    cairo_arc(context, 394 - kRadius, 6 + kRadius, kRadius, 1.5 * kPi, 2 * kPi);
    cairo_arc(context, 394 - kRadius, 104 - kRadius, kRadius, 0, 0.5 * kPi);
    cairo_arc(context, 6 + kRadius, 104 - kRadius, kRadius, 0.5 * kPi, kPi);
    cairo_close_path(context);
    SetLinear(context, 0, 6, 0, 104, Shade(kOak, 0.8), kDarkOak);
    cairo_fill(context);
    // A brass border inset 16, with four rivets 8 inside its corners.
    canvas.StrokeRectangle(16, 16, 368, 78, 3, kBrass);
    for (const double x : {24.0, 376.0})
        for (const double y : {24.0, 86.0})
            canvas.FillCircle(x, y, 3.5, kBrass);
    return canvas.Picture();
}

// The mark of a miss: a red cross with a dark edge.
TestSupport::Picture Cross()
{
    SampleCanvas canvas(32, 32);
    cairo_t* context = canvas.Context();
    // Round caps for every stroke. The wider dark pass goes first, then the 5-unit bright pass on
    // the same lines leaves (8 - 5) / 2 = 1.5 units of dark edge on each side.
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    for (const auto& [width, colour] :
         {std::pair{8.0, Colour{0.40, 0.05, 0.05}}, std::pair{5.0, Colour{0.85, 0.18, 0.12}}})
    {
        Line(canvas, 7, 7, 25, 25, width, colour);
        Line(canvas, 25, 7, 7, 25, width, colour);
    }
    return canvas.Picture();
}

} // namespace

namespace
{

// The shop's pictures by the name of their shader in the "shop" group.
constexpr std::pair<const char*, TestSupport::Picture (*)()> kShopPictures[] = {
    {"wall", Room}, {"counter", Counter}, {"door", Door},   {"coin", Coin},   {"bell", Bell},
    {"cup", Cup},   {"book", Book},       {"piece", Piece}, {"plate", Plate},
};

} // namespace

TestSupport::Picture ShopPicture(const std::string& name)
{
    // Searches the name table in order and draws the match afresh on each call; "wall" maps to
    // Room. Matching is exact and case-sensitive, and an unknown name returns a
    // default-constructed Picture.
    for (const auto& [shader, draw] : kShopPictures)
        if (name == shader)
            return draw();
    return {};
}

void WriteShopPictures(const std::filesystem::path& shop)
{
    // Draws each table entry once and writes it as its name plus ".png" in the shop folder. The
    // miss cross, which has no shop shader name, goes to "common" beside it; with a trailing
    // separator, parent_path would give the shop folder itself.
    for (const auto& [name, draw] : kShopPictures)
        WritePicture(shop / (std::string(name) + ".png"), draw());
    WritePicture(shop.parent_path() / "common" / "wrong_click_cross.png", Cross());
}

} // namespace SampleContent
