/*
 * Draws the yard and its two close-ups (the bench and the drawer) with cairo on a SampleCanvas,
 * places their layers, and writes the pictures, scene files and a short chest-opening video below
 * a content folder. The kLayers table is the state the functions share. SceneValues turns it into
 * the values each scene template is filled with. YardView paints the same table into one preview
 * picture, taking each shader's picture from YardPictures by the name after "yard/". A layer named
 * in another's "on" field must sit in the same scene, or MovedOnto throws. WriteYardContent writes
 * the PNGs, resources.xml, the glint sheet, each scene's XML and Lua, glints.xml, and finally the
 * Ogg video with its key-frame index.
 */
#include "sample/SampleYardContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{
namespace
{

constexpr double kPi = std::numbers::pi;

// Plank shades scale kWood by 1.0 or 0.88. Every seam is kDarkWood, and so is anything meant to
// read as the shadow side of wood.
constexpr Colour kWood{0.45, 0.30, 0.18};
constexpr Colour kDarkWood{0.28, 0.18, 0.10};
constexpr Colour kBrass{0.85, 0.68, 0.25};
constexpr Colour kIron{0.22, 0.22, 0.25};
constexpr Colour kFlame{1.0, 0.82, 0.35};
constexpr Colour kGlass{0.16, 0.18, 0.22};

// Planks across a rectangle, each a shade apart, with dark seams.
void Planks(SampleCanvas& canvas, double x, double y, double width, double height, int count,
            bool vertical)
{
    // Planks alternate full and 0.88 shade from the first one. A count of zero or less runs no
    // iterations, so the division by count below is never reached.
    for (int i = 0; i < count; ++i)
    {
        const double shade = (i % 2 == 0) ? 1.0 : 0.88;
        const Colour plank{kWood.red * shade, kWood.green * shade, kWood.blue * shade};
        if (vertical)
        {
            // With the shed's nine planks across 224 px, each step is about 24.9 px.
            const double step = width / count;
            canvas.FillRectangle(x + i * step, y, step, height, plank);
            // The 1.5 px seam is drawn on each plank's leading edge, so the first plank also gets
            // one along the rectangle's own border.
            canvas.FillRectangle(x + i * step, y, 1.5, height, kDarkWood);
        }
        else
        {
            const double step = height / count;
            canvas.FillRectangle(x, y + i * step, width, step, plank);
            canvas.FillRectangle(x, y + i * step, width, 1.5, kDarkWood);
        }
    }
}

// A lantern hanging from its hook, dark or burning, centred at x.
void Lantern(SampleCanvas& canvas, double x, double top, double size, bool lit)
{
    // Every measure is a fraction of size. The hook runs from 0 to 0.2, the cap from 0.2 to 0.3,
    // the glass from 0.3 to 0.85 and the base from 0.85 to 0.93, so a lantern fits in a square of
    // side size hung from top.
    cairo_t* context = canvas.Context();
    canvas.SetColour(kIron);
    cairo_set_line_width(context, size * 0.05);
    cairo_move_to(context, x, top);
    cairo_line_to(context, x, top + size * 0.2);
    cairo_stroke(context);
    canvas.FillRectangle(x - size * 0.3, top + size * 0.2, size * 0.6, size * 0.1, kIron);
    if (lit)
    {
        // The halo is centred on the middle of the glass with radius size/2 and fades to zero
        // alpha. Cairo pads a gradient beyond its last stop, so cairo_paint only tints that disc.
        // It is painted before the glass so the glass lies over it.
        cairo_pattern_t* halo =
            cairo_pattern_create_radial(x, top + size * 0.6, 0.0, x, top + size * 0.6, size * 0.5);
        cairo_pattern_add_color_stop_rgba(halo, 0.0, 1.0, 0.9, 0.5, 0.9);
        cairo_pattern_add_color_stop_rgba(halo, 1.0, 1.0, 0.8, 0.3, 0.0);
        cairo_set_source(context, halo);
        cairo_paint(context);
        // Cairo takes its own reference in cairo_set_source, so dropping ours here leaves the
        // source usable.
        cairo_pattern_destroy(halo);
    }
    canvas.FillRectangle(x - size * 0.22, top + size * 0.3, size * 0.44, size * 0.55,
                         lit ? kFlame : kGlass);
    canvas.StrokeRectangle(x - size * 0.22, top + size * 0.3, size * 0.44, size * 0.55, size * 0.05,
                           kIron);
    canvas.FillRectangle(x - size * 0.26, top + size * 0.85, size * 0.52, size * 0.08, kIron);
}

// The moon is a pale disc with a translucent greyish disc offset up and left over it, which shades
// one side.
TestSupport::Picture Sky()
{
    SampleCanvas canvas(512, 512);
    canvas.FillVerticalGradient({0.08, 0.10, 0.28}, {0.55, 0.45, 0.55});
    canvas.FillCircle(400, 90, 34, {0.95, 0.93, 0.80});
    canvas.FillCircle(388, 82, 30, {0.60, 0.60, 0.70, 0.35});
    const double stars[][2] = {{40, 40}, {120, 90}, {200, 30}, {300, 120}, {80, 170}, {470, 200}};
    for (const auto& star : stars)
        canvas.FillCircle(star[0], star[1], 2.0, {1.0, 1.0, 0.9});
    // The roofs of the town behind the wall.
    cairo_t* context = canvas.Context();
    canvas.SetColour({0.12, 0.10, 0.18});
    // Starting at the bottom-left corner and closing at the bottom-right makes the fill cover
    // everything below the skyline.
    cairo_move_to(context, 0, 512);
    const double roofs[][2] = {{0, 330},   {60, 300},  {120, 330}, {160, 280}, {230, 320},
                               {300, 270}, {360, 310}, {420, 290}, {512, 320}};
    for (const auto& point : roofs)
        cairo_line_to(context, point[0], point[1]);
    cairo_line_to(context, 512, 512);
    cairo_close_path(context);
    cairo_fill(context);
    return canvas.Picture();
}

// Bricks in offset rows over the ground's cobbles.
TestSupport::Picture Wall()
{
    // Bricks are 30 x 12 on a 32 x 14 grid, which leaves 1 px of mortar. Columns run from -1 to 16
    // so that rows shifted by 16 still cover both edges. Row and column picks shade 0.85, 0.90 or
    // 0.95; for example, row 1 and column 2 give 13 % 3 = 1, so 0.90. Column -1 keeps
    // row*7+column*3 at -3 or more, and -3 % 3 is 0, so no shade goes negative.
    SampleCanvas canvas(512, 128);
    canvas.FillRectangle(0, 0, 512, 128, {0.30, 0.27, 0.25});
    for (int row = 0; row < 5; ++row)
    {
        const double offset = (row % 2 == 0) ? 0.0 : 16.0;
        for (int column = -1; column < 17; ++column)
        {
            const double shade = 0.85 + 0.1 * ((row * 7 + column * 3) % 3) / 2.0;
            canvas.FillRectangle(offset + column * 32 + 1, row * 14 + 1, 30, 12,
                                 {0.55 * shade, 0.30 * shade, 0.22 * shade});
        }
    }
    // The ground band starts just below the fifth brick row, which ends at y 69. The 24 cobbles
    // step 21.5 px and cycle through the heights 84, 98 and 112.
    canvas.FillRectangle(0, 70, 512, 58, {0.35, 0.33, 0.30});
    for (int i = 0; i < 24; ++i)
        canvas.FillCircle(10 + i * 21.5, 84 + (i % 3) * 14, 8, {0.42, 0.40, 0.37});
    return canvas.Picture();
}

TestSupport::Picture Shed()
{
    SampleCanvas canvas(256, 256);
    // Nine vertical planks form the walls. The roof triangle drawn next overlaps their top 10 px.
    Planks(canvas, 16, 90, 224, 166, 9, true);
    cairo_t* context = canvas.Context();
    canvas.SetColour({0.35, 0.12, 0.10});
    cairo_move_to(context, 0, 100);
    cairo_line_to(context, 128, 10);
    cairo_line_to(context, 256, 100);
    cairo_close_path(context);
    cairo_fill(context);
    // A round window the eye looks out of, and a door nailed shut.
    canvas.FillCircle(128, 70, 20, {0.05, 0.05, 0.08});
    canvas.FillRectangle(92, 150, 72, 106, kDarkWood);
    // Both diagonals are subpaths of one path, so a single stroke draws the 8 px X across the
    // door.
    cairo_set_line_width(context, 8);
    canvas.SetColour(kWood);
    cairo_move_to(context, 88, 160);
    cairo_line_to(context, 168, 240);
    cairo_move_to(context, 168, 160);
    cairo_line_to(context, 88, 240);
    cairo_stroke(context);
    canvas.FillRectangle(150, 196, 12, 14, kIron);
    return canvas.Picture();
}

TestSupport::Picture LanternRow(bool lit)
{
    SampleCanvas canvas(256, 64);
    cairo_t* context = canvas.Context();
    canvas.SetColour(kIron);
    cairo_set_line_width(context, 2);
    cairo_move_to(context, 0, 4);
    // Control points at y 14 make the wire sag between its ends at y 4. The three lanterns hang at
    // x 48, 128 and 208, and their bases end near y 58 inside the 64 px height.
    cairo_curve_to(context, 80, 14, 176, 14, 256, 4);
    cairo_stroke(context);
    for (int i = 0; i < 3; ++i)
        Lantern(canvas, 48 + i * 80, 10, 52, lit);
    return canvas.Picture();
}

TestSupport::Picture Bench()
{
    // Three seat planks span y 10 to 50 above a dark rail. The drawer is centred at x 128, with
    // its knob at the drawer's middle (76 + 13 = 89).
    SampleCanvas canvas(256, 128);
    Planks(canvas, 8, 10, 240, 40, 3, false);
    canvas.FillRectangle(8, 56, 240, 18, kDarkWood);
    // The drawer under the seat, its brass knob, and the legs.
    canvas.FillRectangle(88, 76, 80, 26, kWood);
    canvas.StrokeRectangle(88, 76, 80, 26, 2, kDarkWood);
    canvas.FillCircle(128, 89, 5, kBrass);
    canvas.FillRectangle(20, 74, 14, 54, kDarkWood);
    canvas.FillRectangle(222, 74, 14, 54, kDarkWood);
    return canvas.Picture();
}

TestSupport::Picture Chest(bool open)
{
    SampleCanvas canvas(256, 128);
    // The body's three planks and the iron bands are the same open or shut. Only the lid band
    // above y 56 changes.
    if (open)
    {
        // The lid stands up behind a dark inside, and the light within
        // spills over the rim.
        Planks(canvas, 20, 0, 216, 14, 1, false);
        canvas.FillRectangle(24, 14, 208, 42, {0.12, 0.07, 0.04});
        canvas.Glow(128, 58, 64, {1.0, 0.85, 0.4, 0.85});
    }
    else
        Planks(canvas, 20, 16, 216, 40, 2, false);
    Planks(canvas, 20, 56, 216, 72, 3, false);
    // The bands at 20, 122 and 224 are 12 px wide. They cover the left edge, the middle and the
    // right edge (224 + 12 = 236 = 20 + 216).
    for (double x : {20.0, 122.0, 224.0})
        canvas.FillRectangle(x, 16, 12, 112, kIron);
    return canvas.Picture();
}

TestSupport::Picture Lock()
{
    // The keyhole is a dark circle joined to a slot running down from it.
    SampleCanvas canvas(64, 64);
    canvas.FillCircle(32, 32, 28, kBrass);
    canvas.FillCircle(32, 26, 7, {0.1, 0.08, 0.05});
    canvas.FillRectangle(29, 28, 6, 18, {0.1, 0.08, 0.05});
    return canvas.Picture();
}

TestSupport::Picture Door()
{
    SampleCanvas canvas(128, 256);
    canvas.FillRectangle(0, 0, 128, 256, {0.25, 0.22, 0.20});
    // The planks are inset 10 px at the top and sides but reach the bottom edge (10 + 246 = 256).
    Planks(canvas, 10, 10, 108, 246, 4, true);
    canvas.FillRectangle(10, 60, 108, 10, kIron);
    canvas.FillRectangle(10, 190, 108, 10, kIron);
    canvas.FillCircle(100, 130, 6, kBrass);
    return canvas.Picture();
}

// The bench seen close: the backrest with three empty lamp hooks, the seat
// and the drawer's front.
TestSupport::Picture BenchCloseUp()
{
    // The drawer and the three lamps are not drawn here. They are separate layers (drawer, lamp_1
    // to lamp_3) painted over this picture.
    SampleCanvas canvas(512, 256);
    canvas.FillRectangle(0, 0, 512, 256, {0.20, 0.18, 0.22});
    Planks(canvas, 16, 16, 480, 110, 4, false);
    Planks(canvas, 16, 140, 480, 60, 2, false);
    canvas.FillRectangle(16, 200, 480, 56, kDarkWood);
    return canvas.Picture();
}

TestSupport::Picture DrawerFront()
{
    SampleCanvas canvas(256, 64);
    Planks(canvas, 0, 0, 256, 64, 2, false);
    canvas.StrokeRectangle(2, 2, 252, 60, 4, kDarkWood);
    canvas.FillCircle(128, 32, 9, kBrass);
    return canvas.Picture();
}

// The open drawer from above: its sides and a cloth the key lies on.
TestSupport::Picture DrawerInside()
{
    // If the picture fills its 600 x 400 layer at 212,184, the cloth's centre (256,130) lands near
    // (512,387). The key layer at 480,350, 64 px square, centres on (512,382) over it.
    SampleCanvas canvas(512, 256);
    canvas.FillRectangle(0, 0, 512, 256, kDarkWood);
    canvas.FillRectangle(32, 24, 448, 208, {0.18, 0.11, 0.06});
    canvas.FillRectangle(140, 70, 232, 120, {0.50, 0.15, 0.18});
    return canvas.Picture();
}

TestSupport::Picture Lamp(bool lit)
{
    SampleCanvas canvas(64, 64);
    // A lantern of size 64 from top 0 ends at 59.5, inside the 64 px square.
    Lantern(canvas, 32, 0, 64, lit);
    return canvas.Picture();
}

// The glint's frames in a row: a four-pointed star that grows and fades.
TestSupport::Picture GlintNet()
{
    // Frame n is centred at 32n + 16. Its reach is 6, 9, 12 or 15 and its alpha is 1.0, 0.8, 0.6
    // or 0.4, so even the largest star stays inside its 32 px cell. The inner corners sit 2 px off
    // centre on each diagonal.
    SampleCanvas canvas(128, 32);
    cairo_t* context = canvas.Context();
    for (int frame = 0; frame < 4; ++frame)
    {
        const double x = frame * 32 + 16;
        const double reach = 6 + frame * 3;
        canvas.SetColour({1.0, 1.0, 0.9, 1.0 - frame * 0.2});
        cairo_move_to(context, x, 16 - reach);
        cairo_line_to(context, x + 2, 14);
        cairo_line_to(context, x + reach, 16);
        cairo_line_to(context, x + 2, 18);
        cairo_line_to(context, x, 16 + reach);
        cairo_line_to(context, x - 2, 18);
        cairo_line_to(context, x - reach, 16);
        cairo_line_to(context, x - 2, 14);
        cairo_close_path(context);
        cairo_fill(context);
    }
    return canvas.Picture();
}

// Five streaks of 8 x 64, fainter to stronger, for the rain.
TestSupport::Picture RainDrops()
{
    SampleCanvas canvas(64, 64);
    for (int cell = 0; cell < 5; ++cell)
    {
        // A new gradient is made for each cell because its bottom stop's alpha, 0.3 to 0.9 in
        // steps of 0.15, differs per cell. Each 2 px streak sits 3 px into its 8 px cell.
        cairo_pattern_t* streak = cairo_pattern_create_linear(0, 0, 0, 64);
        const double strength = 0.3 + cell * 0.15;
        cairo_pattern_add_color_stop_rgba(streak, 0.0, 0.85, 0.9, 1.0, 0.0);
        cairo_pattern_add_color_stop_rgba(streak, 1.0, 0.85, 0.9, 1.0, strength);
        cairo_set_source(canvas.Context(), streak);
        cairo_rectangle(canvas.Context(), cell * 8 + 3, 0, 2, 64);
        cairo_fill(canvas.Context());
        cairo_pattern_destroy(streak);
    }
    return canvas.Picture();
}

TestSupport::Picture Pupil()
{
    // A yellow iris of radius 7 with a black centre of radius 3 fits the 16 px square.
    SampleCanvas canvas(16, 16);
    canvas.FillCircle(8, 8, 7, {0.9, 0.8, 0.3});
    canvas.FillCircle(8, 8, 3, {0.05, 0.05, 0.05});
    return canvas.Picture();
}

// Four seconds of the chest opening: the lid rises, light pours out and
// fills the frame.
TestSupport::GeneratedVideo ChestVideo()
{
    // 48 frames at 12 fps make four seconds. With a key frame every 12 frames, there is one key
    // frame per second.
    TestSupport::VideoSpec spec;
    spec.width = 528;
    spec.height = 384;
    spec.fps = 12;
    spec.frames = 48;
    spec.keyInterval = 12;
    spec.serial = 5101;
    spec.content = [](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        // Dividing by 47, the last frame's index, makes t run from 0 to exactly 1. It has to
        // follow spec.frames if that changes.
        const double t = static_cast<double>(frame) / 47.0;
        SampleCanvas canvas(528, 384);
        canvas.FillVerticalGradient({0.10, 0.08, 0.12}, {0.25, 0.18, 0.12});
        cairo_t* context = canvas.Context();
        // Glow saturates at t = 0.625, about frame 30. The light's radius grows from 60 to 320 px
        // over the whole clip.
        const double glow = std::min(1.0, t * 1.6);
        cairo_pattern_t* light = cairo_pattern_create_radial(264, 200, 0, 264, 200, 60 + 260 * t);
        cairo_pattern_add_color_stop_rgba(light, 0.0, 1.0, 0.9, 0.5, glow);
        cairo_pattern_add_color_stop_rgba(light, 1.0, 1.0, 0.8, 0.3, 0.0);
        cairo_set_source(context, light);
        cairo_paint(context);
        cairo_pattern_destroy(light);
        Planks(canvas, 124, 200, 280, 130, 3, false);
        // The lid turns on its back hinge.
        cairo_save(context);
        cairo_translate(context, 124, 200);
        // The lid turns about the body's top-left corner (124,200). Cairo's y axis points down, so
        // a negative angle lifts the far end. The angle reaches its full 0.45π at t ≈ 0.71, about
        // frame 34.
        cairo_rotate(context, -std::min(1.0, t * 1.4) * kPi * 0.45);
        Planks(canvas, 0, -60, 280, 60, 2, false);
        // Restoring here keeps the rotation off the lock disc drawn next, which stays in frame
        // coordinates.
        cairo_restore(context);
        canvas.FillCircle(264, 240, 14, kBrass);
        // Each frame is drawn on a fresh canvas from its index alone, so frames do not depend on
        // one another.
        canvas.ToYuv(picture);
    };
    return TestSupport::MakeTheoraVideo(spec);
}

// Where the yard's layers lie, in their scenes. A layer placed on another
// is at an offset from it and moves with it.
struct YardLayer
{
    const char* scene;
    const char* on;
    LayerPlace place;
};

// SceneValues and YardView read layers in this order, and YardView paints later ones over earlier
// ones. MovedOnto takes the first match by name, so names stay unique within a scene. Layers with
// no shader, or one outside "yard/", are not painted by YardView.
constexpr YardLayer kLayers[] = {
    {"yard", nullptr, {"sky", "yard/sky", 0, 0, 1024, 768}},
    // Over the sky's upper half only: above the shed or the door it would
    // take their clicks.
    {"yard", nullptr, {"rain", nullptr, 0, 400, 1024, 368}},
    {"yard", nullptr, {"wall", "yard/wall", 0, 0, 1024, 300}},
    {"yard", nullptr, {"lamps", "yard/lamps", 380, 470, 280, 70}},
    {"yard", nullptr, {"shed", "yard/shed", 40, 110, 300, 320}},
    // In the shed's round window.
    {"yard", "shed", {"eye", nullptr, 150, 232, 1, 1}},
    {"yard", nullptr, {"bench", "yard/bench", 390, 100, 260, 130}},
    {"yard", nullptr, {"chest", "yard/chest", 670, 90, 200, 100}},
    // On the lid's middle band.
    {"yard", "chest", {"chest_lock", "yard/lock", 76, 40, 48, 48}},
    {"yard", nullptr, {"door", "yard/door", 890, 230, 120, 260}},

    {"bench_closeup", nullptr, {"vorlenik", "location/darkening", 0, 0, 1024, 768}},
    {"bench_closeup", nullptr, {"picture", "yard/bench_big", 212, 184, 600, 400}},
    {"bench_closeup", nullptr, {"lamps", nullptr, 342, 420, 340, 110}},
    // Inside the lamps' group, so placed in it.
    {"bench_closeup", nullptr, {"lamp_1", "yard/lamp_off", 10, 10, 90, 90}},
    {"bench_closeup", nullptr, {"lamp_2", "yard/lamp_off", 130, 10, 90, 90}},
    {"bench_closeup", nullptr, {"lamp_3", "yard/lamp_off", 250, 10, 90, 90}},
    {"bench_closeup", nullptr, {"drawer", "yard/drawer", 412, 230, 200, 60}},
    {"bench_closeup", nullptr, {"close_button", "location/close", 742, 544, 60, 60}},

    {"drawer_closeup", nullptr, {"vorlenik", "location/darkening", 0, 0, 1024, 768}},
    {"drawer_closeup", nullptr, {"picture", "yard/drawer_big", 212, 184, 600, 400}},
    {"drawer_closeup", nullptr, {"key", "inventory/key", 480, 350, 64, 64}},
    {"drawer_closeup", nullptr, {"close_button", "location/close", 742, 544, 60, 60}},
};

// A layer's place in its scene, moved by where the layer it is placed on
// lies (its name in that scene).
LayerPlace MovedOnto(const std::string& scene, const LayerPlace& place, const char* on)
{
    // Only the base's own x and y are added. The base's "on" is not followed, and width and height
    // are kept. The eye on the shed (40,110) ends up at 190,342, and the chest's lock at 746,130.
    if (on == nullptr)
        return place;
    const auto base =
        std::find_if(std::begin(kLayers), std::end(kLayers),
                     [&](const YardLayer& other)
                     { return scene == other.scene && std::string(on) == other.place.name; });
    if (base == std::end(kLayers))
        throw std::runtime_error(std::string(on) + " is not in " + scene);
    LayerPlace moved = place;
    moved.x += base->place.x;
    moved.y += base->place.y;
    return moved;
}

// The scene's layers as its template reads them, each placed on another
// moved by where that one lies.
ContentTemplate::Values SceneValues(const std::string& scene)
{
    // A scene with no layers in kLayers yields empty values. The close-up's lamps keep coordinates
    // relative to their group here; only YardView adds the group's offset.
    ContentTemplate::Values values;
    for (const YardLayer& layer : kLayers)
        if (scene == layer.scene)
            MovedOnto(scene, layer.place, layer.on).AddTo(values);
    return values;
}

struct YardPicture
{
    const char* name;
    TestSupport::Picture picture;
};

// The pictures of the yard's shaders, by name.
std::vector<YardPicture> YardPictures()
{
    // The names double as the PNG file names and as the shader names after "yard/". Each call
    // redraws every picture, and YardView and WriteYardContent each make one call.
    return {
        {"sky", Sky()},
        {"wall", Wall()},
        {"shed", Shed()},
        {"lamps", LanternRow(false)},
        {"lamps_lit", LanternRow(true)},
        {"bench", Bench()},
        {"chest", Chest(false)},
        {"chest_open", Chest(true)},
        {"lock", Lock()},
        {"door", Door()},
        {"bench_big", BenchCloseUp()},
        {"drawer", DrawerFront()},
        {"drawer_big", DrawerInside()},
        {"lamp_off", Lamp(false)},
        {"lamp_on", Lamp(true)},
        {"rain_drops", RainDrops()},
        {"pupil", Pupil()},
    };
}

} // namespace

std::string YardStage()
{
    return ContentTemplate::Sample("yard/stage.xml").Fill();
}

std::string YardTexts()
{
    return ContentTemplate::Sample("yard/texts.xml").Fill();
}

// The chosen attribute text is the value substituted for "take_key" in the quest template.
std::string YardQuests(bool testWorld)
{
    // The hint system solves one collect quest per item: in the test world
    // the harbour's crate holds the key's, and taking the drawer's is a click.
    return ContentTemplate::Sample("yard/quests.xml.in")
        .Fill({{"take_key", testWorld ? R"(type="click" click_layer="key")"
                                      : R"(type="inventory_item" inventory_item="key")"}});
}

std::string GlintResources()
{
    return ContentTemplate::Sample("yard/glint_resources.xml").Fill();
}

std::vector<std::string> DiaryEntries()
{
    return {"yard", "shop"};
}

std::string DiaryPlaces()
{
    std::vector<ContentTemplate::Values> places;
    // Entries run down the page 44 px apart in DiaryEntries' order: yard at 590, shop at 546.
    int y = 590;
    for (const std::string& place : DiaryEntries())
    {
        places.push_back({{"name", place}, {"y", std::to_string(y)}});
        y -= 44;
    }
    return ContentTemplate::Sample("yard/diary_places.xml.in").Fill({}, {{"places", places}});
}

std::string YardNavigation()
{
    return ContentTemplate::Sample("yard/navigation.xml").Fill();
}

TestSupport::Picture YardView(const std::string& scene, std::uint32_t width, std::uint32_t height,
                              bool lit)
{
    const std::vector<YardPicture> pictures = YardPictures();
    SampleCanvas canvas(width, height);
    // The yard is always painted first. Any other scene is painted over it after a 60% black veil,
    // and a scene with no layers leaves only the veiled yard. Places are used as canvas
    // coordinates with no scaling to width and height.
    const auto paint = [&](const std::string& shown)
    {
        const std::string group = "yard/";
        for (const YardLayer& layer : kLayers)
        {
            if (shown != layer.scene || layer.place.shader == nullptr)
                continue;
            std::string shader = layer.place.shader;
            if (!shader.starts_with(group))
                continue;
            shader = shader.substr(group.size());
            // Only the lantern pictures change when lit. lamps becomes lamps_lit and lamp_off
            // becomes lamp_on.
            if (lit && (shader == "lamps" || shader == "lamp_off"))
                shader = shader == "lamps" ? "lamps_lit" : "lamp_on";
            // The close-up's lamps lie inside their group's window.
            const char* on = layer.on;
            // Both lamp_off and lamp_on start with "lamp_", but "lamps" does not. So lamp_1 at
            // 10,10 is painted at 352,430 inside the group at 342,420.
            if (on == nullptr && shown == "bench_closeup" && shader.starts_with("lamp_"))
                on = "lamps";
            const LayerPlace place = MovedOnto(shown, layer.place, on);
            // A shader with no picture of that name paints nothing.
            for (const YardPicture& picture : pictures)
                if (shader == picture.name)
                    PaintAtPlace(canvas, picture.picture, place.x, place.y, place.width,
                                 place.height);
        }
    };
    paint("yard");
    if (scene != "yard")
    {
        canvas.FillRectangle(0, 0, width, height, {0.0, 0.0, 0.0, 0.6});
        paint(scene);
    }
    return canvas.Picture();
}

void WriteYardContent(const std::filesystem::path& folder)
{
    const std::filesystem::path scenes = folder / "data" / "scenes";
    const std::filesystem::path yard = scenes / "yard";
    std::vector<ContentTemplate::Values> shaders;
    // Every picture is written as a PNG, but rain_drops and pupil are left out of the
    // resources.xml shader list.
    for (const auto& [name, picture] : YardPictures())
    {
        WritePicture(yard / (std::string(name) + ".png"), picture);
        const std::string entry = std::string(name);
        if (entry != "rain_drops" && entry != "pupil")
            shaders.push_back({{"name", entry}});
    }
    WriteText(yard / "resources.xml",
              ContentTemplate::Sample("yard/resources.xml.in").Fill({}, {{"shaders", shaders}}));
    WritePicture(scenes / "common" / "glint.png", GlintNet());
    // Each scene gets a folder of its own name, holding its XML filled from the layer table and
    // its Lua script, both taken from "yard/" templates of the same name.
    for (const std::string scene : {"yard", "bench_closeup", "drawer_closeup"})
    {
        WriteText(scenes / scene / (scene + ".xml"),
                  ContentTemplate::Sample("yard/" + scene + ".xml.in").Fill(SceneValues(scene)));
        WriteText(scenes / scene / (scene + ".lua"),
                  ContentTemplate::Sample("yard/" + scene + ".lua").Fill());
    }
    WriteText(yard / "glints.xml", ContentTemplate::Sample("yard/glints.xml").Fill());

    const TestSupport::GeneratedVideo video = ChestVideo();
    WriteBytes(folder / "data" / "video" / "chest.ogv", video.file);
    // The index is built from the key frames the encoder reported for this same video, so it is
    // written after chest.ogv from the one result.
    WriteBytes(folder / "data" / "video" / "chest.vkf",
               TestSupport::MakeVideoIndex(video.keyFrames));
}

} // namespace SampleContent
