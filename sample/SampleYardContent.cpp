#include "sample/SampleYardContent.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/video/TheoraVideoWriter.h"

namespace SampleContent
{
namespace
{

constexpr double kPi = 3.141592653589793;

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
    for (int i = 0; i < count; ++i)
    {
        const double shade = (i % 2 == 0) ? 1.0 : 0.88;
        const Colour plank{kWood.red * shade, kWood.green * shade, kWood.blue * shade};
        if (vertical)
        {
            const double step = width / count;
            canvas.FillRectangle(x + i * step, y, step, height, plank);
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
    cairo_t* context = canvas.Context();
    canvas.SetColour(kIron);
    cairo_set_line_width(context, size * 0.05);
    cairo_move_to(context, x, top);
    cairo_line_to(context, x, top + size * 0.2);
    cairo_stroke(context);
    canvas.FillRectangle(x - size * 0.3, top + size * 0.2, size * 0.6, size * 0.1, kIron);
    if (lit)
    {
        cairo_pattern_t* halo =
            cairo_pattern_create_radial(x, top + size * 0.6, 0.0, x, top + size * 0.6, size * 0.5);
        cairo_pattern_add_color_stop_rgba(halo, 0.0, 1.0, 0.9, 0.5, 0.9);
        cairo_pattern_add_color_stop_rgba(halo, 1.0, 1.0, 0.8, 0.3, 0.0);
        cairo_set_source(context, halo);
        cairo_paint(context);
        cairo_pattern_destroy(halo);
    }
    canvas.FillRectangle(x - size * 0.22, top + size * 0.3, size * 0.44, size * 0.55,
                         lit ? kFlame : kGlass);
    canvas.StrokeRectangle(x - size * 0.22, top + size * 0.3, size * 0.44, size * 0.55, size * 0.05,
                           kIron);
    canvas.FillRectangle(x - size * 0.26, top + size * 0.85, size * 0.52, size * 0.08, kIron);
}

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
    canvas.FillRectangle(0, 70, 512, 58, {0.35, 0.33, 0.30});
    for (int i = 0; i < 24; ++i)
        canvas.FillCircle(10 + i * 21.5, 84 + (i % 3) * 14, 8, {0.42, 0.40, 0.37});
    return canvas.Picture();
}

TestSupport::Picture Shed()
{
    SampleCanvas canvas(256, 256);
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
    cairo_curve_to(context, 80, 14, 176, 14, 256, 4);
    cairo_stroke(context);
    for (int i = 0; i < 3; ++i)
        Lantern(canvas, 48 + i * 80, 10, 52, lit);
    return canvas.Picture();
}

TestSupport::Picture Bench()
{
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
    if (open)
        canvas.FillRectangle(24, 20, 208, 30, {1.0, 0.85, 0.4});
    else
        Planks(canvas, 20, 16, 216, 40, 2, false);
    Planks(canvas, 20, 56, 216, 72, 3, false);
    for (double x : {20.0, 122.0, 224.0})
        canvas.FillRectangle(x, 16, 12, 112, kIron);
    return canvas.Picture();
}

TestSupport::Picture Lock()
{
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
    SampleCanvas canvas(512, 256);
    canvas.FillRectangle(0, 0, 512, 256, kDarkWood);
    canvas.FillRectangle(32, 24, 448, 208, {0.18, 0.11, 0.06});
    canvas.FillRectangle(140, 70, 232, 120, {0.50, 0.15, 0.18});
    return canvas.Picture();
}

TestSupport::Picture Lamp(bool lit)
{
    SampleCanvas canvas(64, 64);
    Lantern(canvas, 32, 0, 64, lit);
    return canvas.Picture();
}

// The glint's frames in a row: a four-pointed star that grows and fades.
TestSupport::Picture GlintNet()
{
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
    SampleCanvas canvas(16, 16);
    canvas.FillCircle(8, 8, 7, {0.9, 0.8, 0.3});
    canvas.FillCircle(8, 8, 3, {0.05, 0.05, 0.05});
    return canvas.Picture();
}

// Four seconds of the chest opening: the lid rises, light pours out and
// fills the frame.
TestSupport::GeneratedVideo ChestVideo()
{
    TestSupport::VideoSpec spec;
    spec.width = 528;
    spec.height = 384;
    spec.fps = 12;
    spec.frames = 48;
    spec.keyInterval = 12;
    spec.serial = 5101;
    spec.content = [](std::uint32_t frame, TestSupport::YuvFrame& picture)
    {
        const double t = static_cast<double>(frame) / 47.0;
        SampleCanvas canvas(528, 384);
        canvas.FillVerticalGradient({0.10, 0.08, 0.12}, {0.25, 0.18, 0.12});
        cairo_t* context = canvas.Context();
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
        cairo_rotate(context, -std::min(1.0, t * 1.4) * kPi * 0.45);
        Planks(canvas, 0, -60, 280, 60, 2, false);
        cairo_restore(context);
        canvas.FillCircle(264, 240, 14, kBrass);
        canvas.ToYuv(picture);
    };
    return TestSupport::MakeTheoraVideo(spec);
}

std::string Layer(const std::string& name, const std::string& shader, const std::string& position,
                  const std::string& size, const std::string& extra = "")
{
    return "<" + name + " shader=\"" + shader + "\" position=\"" + position + "\" size=\"" + size +
           "\" color=\"1 1 1 1\"" + extra + "/>";
}

// A close-up's scene: darkened around, closed on that darkness or its button.
std::string CloseUpXml(const std::string& name, const std::string& inner,
                       const std::string& animations)
{
    return "<" + name + "><layers>" + Layer("vorlenik", "location/darkening", "0 0", "1024 768") +
           inner + Layer("close_button", "location/close", "742 544", "60 60", " type=\"button\"") +
           "</layers><animations>" + animations +
           "</animations><maps/><scripts><script file_name=\"" + name + ".lua\"/></scripts></" +
           name + ">";
}

std::string YardXml()
{
    return "<scene><layers>" + Layer("sky", "yard/sky", "0 0", "1024 768") +
           // Over the sky's upper half only: above the shed or the door it
           // would take their clicks.
           "<rain effect=\"rain\" position=\"0 400\" size=\"1024 368\" rain_density=\"4\" "
           "rain_deviation=\"30\" rain_shift=\"-40\" rain_color=\"0.8 0.85 1\"/>" +
           Layer("wall", "yard/wall", "0 0", "1024 300") +
           Layer("lamps", "yard/lamps", "380 470", "280 70") +
           "<glow effect=\"pyro\" effect_file=\"glow.pyro\" position=\"488 470\" size=\"64 64\"/>" +
           Layer("shed", "yard/shed", "40 110", "300 320",
                 " comment=\"shed\" accepts_items=\"\" cursor=\"loupe\"") +
           "<eye effect=\"eye\" image=\"data\\scenes\\yard\\pupil.png\" radius=\"6\" "
           "position=\"190 342\" size=\"1 1\"/>" +
           Layer("bench", "yard/bench", "390 100", "260 130",
                 " subscreen=\"bench_closeup\" cursor=\"loupe\"") +
           Layer("chest", "yard/chest", "670 90", "200 100") +
           Layer("chest_lock", "yard/lock", "746 130", "48 48",
                 " accepts_items=\"key\" cursor=\"finger\"") +
           Layer("door", "yard/door", "890 230", "120 260",
                 " go_to=\"shop\" enabled=\"0\" cursor=\"finger\"") +
           "</layers><animations>"
           "<lit><shader shader=\"yard/lamps_lit\"/></lit>"
           "<open><window enabled=\"1\"/></open>"
           "<opened><shader shader=\"yard/chest_open\"/></opened>"
           "</animations><maps/><scripts><script file_name=\"yard.lua\"/></scripts></scene>";
}

std::string BenchCloseUpXml()
{
    std::string lamps = "<lamps position=\"342 420\" size=\"340 110\" mini_game_name=\"lamps\">";
    for (int i = 1; i <= 3; ++i)
        lamps += Layer("lamp_" + std::to_string(i), "yard/lamp_off",
                       std::to_string(10 + (i - 1) * 120) + " 10", "90 90", " cursor=\"finger\"");
    lamps += "</lamps>";
    return CloseUpXml("bench_closeup",
                      Layer("picture", "yard/bench_big", "212 184", "600 400") + lamps +
                          Layer("drawer", "yard/drawer", "412 230", "200 60",
                                " subscreen=\"drawer_closeup\" enabled=\"0\" cursor=\"loupe\""),
                      "<lit><shader shader=\"yard/lamp_on\"/></lit>"
                      "<open><window enabled=\"1\"/></open>");
}

std::string DrawerCloseUpXml()
{
    return CloseUpXml("drawer_closeup",
                      Layer("picture", "yard/drawer_big", "212 184", "600 400") +
                          Layer("key", "inventory/key", "480 350", "64 64", " cursor=\"finger\""),
                      "");
}

// The intro once; the yard's lamps burn once the close-up's are lit; the
// key on the lock plays the chest's film and opens the door. Shown again
// from the variables after every load.
constexpr const char* kYardScript = R"(local lit_shown = false
local open_shown = false
function update(p)
  if p:get_var('yard_intro_seen') == '' then
    p:set_var('yard_intro_seen', '1')
    p:set_var('_start_dialog', 'yard_intro')
  end
  if not lit_shown and p:get_var('lamps_solved') ~= '' then
    lit_shown = true
    p:play_animation_on_layer('lit', 'lamps')
  end
  if not open_shown and p:get_var('chest_opened') ~= '' then
    open_shown = true
    p:play_animation_on_layer('opened', 'chest')
    p:play_animation_on_layer('open', 'door')
  end
end
function ON_CLICK_shed(p) p:set_var('yard_shed_looked_at', '1') end
function ON_USE_key_ON_chest_lock(p)
  p:set_var('chest_opened', '1')
  p:set_var('_full_screen_video_file_name', 'data\\video\\chest.ogv')
  p:set_var('_fullscreen_video_state', 'start fade')
end
)";

// Each lamp lights at a click and stays lit; with all three the minigame's
// variable is set and the drawer opens. A skipped minigame lights them all.
constexpr const char* kBenchScript = R"(local shown = {}
local function show(p, layer, variable)
  if not shown[layer] and (p:get_var(variable) ~= '' or p:get_var('lamps_solved') ~= '') then
    shown[layer] = true
    p:play_animation_on_layer('lit', layer)
  end
end
function update(p)
  if p:get_var('lamps_solved') == '' then
    if p:is_clicked_on_layer('lamps/lamp_1') then p:set_var('lamp_1_lit', '1') end
    if p:is_clicked_on_layer('lamps/lamp_2') then p:set_var('lamp_2_lit', '1') end
    if p:is_clicked_on_layer('lamps/lamp_3') then p:set_var('lamp_3_lit', '1') end
    if p:get_var('lamp_1_lit') ~= '' and p:get_var('lamp_2_lit') ~= ''
        and p:get_var('lamp_3_lit') ~= '' then
      p:set_var('lamps_solved', '1')
    end
  end
  show(p, 'lamps/lamp_1', 'lamp_1_lit')
  show(p, 'lamps/lamp_2', 'lamp_2_lit')
  show(p, 'lamps/lamp_3', 'lamp_3_lit')
  if not shown.drawer and p:get_var('lamps_solved') ~= '' then
    shown.drawer = true
    p:play_animation_on_layer('open', 'drawer')
  end
end
function ON_OPEN(p) p:dbg_write('bench_closeup opened') end
function ON_CLOSE(p) p:dbg_write('bench_closeup closed') end
)";

constexpr const char* kDrawerScript =
    R"(function ON_OPEN(p) p:dbg_write('drawer_closeup opened') end
function ON_CLOSE(p) p:dbg_write('drawer_closeup closed') end
)";

} // namespace

std::string YardStage()
{
    return R"(<stage place="yard" scene_folder="yard" scene_file="yard.xml" glints_file="glints.xml"
           playlist="harbour_playlist">
      <resources>
        <list file_name="data\scenes\yard\resources.xml"/>
        <list file_name="data\scenes\common\resources.xml"/>
        <list file_name="data\inventory\resources.xml"/>
      </resources>
      <subscreens>
        <bench_closeup scene_folder="bench_closeup" scene_file="bench_closeup.xml">
          <drawer_closeup scene_folder="drawer_closeup" scene_file="drawer_closeup.xml"/>
        </bench_closeup>
      </subscreens>
      <mini_games>
        <lamps type="script_stub" complete_mini_game_variable="lamps_solved"
               description="gameplay/mini_games/lamps"/>
      </mini_games>
    </stage>
    )";
}

std::string YardTexts()
{
    return R"(    <map>
      <location_titles>
        <yard t="Lantern Yard"/>
        <shop t="The Shop"/>
      </location_titles>
    </map>
    <mini_games>
      <lamps t="Light the three lamps on the bench"/>
    </mini_games>
    <dialogs>
      <yard_intro>
        <p1_heroine t="Lantern Yard, and not one lamp burning."/>
        <p2_heroine t="The old bench, the chest, that door: somewhere here is the way on."/>
      </yard_intro>
    </dialogs>
    <comments>
      <scenes>
        <yard>
          <shed t="The shed is nailed shut. Whatever is inside stays there."/>
        </yard>
      </scenes>
      <item_misuse>
        <key><shed><c1 t="The key is far too small for the shed's padlock"/></shed></key>
      </item_misuse>
    </comments>
)";
}

std::string YardQuests()
{
    return R"(  <yard>
    <meet_yard type="dialog" dialog="yard_intro" highlight_layer="bench"/>
    <open_bench type="click" click_layer="bench" highlight_layer="bench" glints="bench_glint">
      <dependency><meet_yard/></dependency>
    </open_bench>
    <open_chest type="apply_item" inventory_item="key" drop_zone="chest_lock"
                highlight_layer="chest_lock" highlight_inventory_item="key">
      <dependency><take_drawer_key/></dependency>
    </open_chest>
  </yard>
  <bench_closeup>
    <light_lamps type="complete_mini_game" mini_game_name="lamps" highlight_layer="lamps">
      <dependency><open_bench/></dependency>
    </light_lamps>
    <open_drawer type="click" click_layer="drawer" highlight_layer="drawer">
      <dependency><light_lamps/></dependency>
    </open_drawer>
  </bench_closeup>
  <drawer_closeup>
    <take_drawer_key type="click" click_layer="key" highlight_layer="key">
      <dependency><open_drawer/></dependency>
    </take_drawer_key>
  </drawer_closeup>
)";
}

std::string GlintResources()
{
    return R"(<gameplay>
  <shader name="glint" texture_name="glint" net_size="4 1" frame_count="4" alpha_blend="1"/>
</gameplay>)";
}

std::string DiaryPlaces()
{
    std::string labels;
    int y = 600;
    for (const char* place : {"yard", "shop"})
    {
        labels += "<" + std::string(place) +
                  "_title type=\"text_label\" font=\"map_location_title\" position=\"150 " +
                  std::to_string(y) + "\" size=\"320 30\" text=\"gameplay/map/location_titles/" +
                  place + "\" alignment_v=\"center\" text_color=\"0.25 0.15 0.05 1\"/>";
        y -= 40;
    }
    return labels;
}

std::string YardNavigation()
{
    return R"(  <yard map_location="yard"><shop layer="door" condition="open_chest"/><bench_closeup layer="bench"/></yard>
  <bench_closeup map_location="yard"><yard layer="close_button"/><drawer_closeup layer="drawer"/></bench_closeup>
  <drawer_closeup map_location="yard"><bench_closeup layer="close_button"/></drawer_closeup>
)";
}

void WriteYardContent(const std::filesystem::path& folder)
{
    const std::filesystem::path scenes = folder / "data" / "scenes";
    const std::filesystem::path yard = scenes / "yard";
    const struct
    {
        const char* name;
        TestSupport::Picture picture;
    } pictures[] = {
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
    std::string shaders;
    for (const auto& [name, picture] : pictures)
    {
        WritePicture(yard / (std::string(name) + ".png"), picture);
        const std::string entry = std::string(name);
        if (entry != "rain_drops" && entry != "pupil")
            shaders += "  <shader name=\"" + entry + "\" texture_name=\"" + entry +
                       "\" alpha_blend=\"1\"/>\n";
    }
    WriteText(yard / "resources.xml", "<resources><yard>\n" + shaders + R"(</yard>
<common_rain>
  <shader name="rain_drops" texture_name="rain_drops" alpha_blend="1"/>
</common_rain>
</resources>
)");
    WritePicture(scenes / "common" / "glint.png", GlintNet());
    WriteText(yard / "yard.xml", YardXml());
    WriteText(yard / "yard.lua", kYardScript);
    WriteText(yard / "glints.xml",
              "<glints><bench_glint layer=\"bench\" offset=\"-60 20\"/></glints>\n");
    WriteText(scenes / "bench_closeup" / "bench_closeup.xml", BenchCloseUpXml());
    WriteText(scenes / "bench_closeup" / "bench_closeup.lua", kBenchScript);
    WriteText(scenes / "drawer_closeup" / "drawer_closeup.xml", DrawerCloseUpXml());
    WriteText(scenes / "drawer_closeup" / "drawer_closeup.lua", kDrawerScript);

    const TestSupport::GeneratedVideo video = ChestVideo();
    WriteBytes(folder / "data" / "video" / "chest.ogv", video.file);
    WriteBytes(folder / "data" / "video" / "chest.vkf",
               TestSupport::MakeVideoIndex(video.keyFrames));
}

} // namespace SampleContent
