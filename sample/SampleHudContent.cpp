#include "sample/SampleHudContent.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/fonts/FontMaker.h"

namespace SampleContent
{
namespace
{

struct Swatch
{
    const char* name;
    std::uint8_t red, green, blue, alpha;
};

// One flat picture per shader; the name is the shader's below "gameplay/ui"
// or "hud".
const Swatch kGameplayPictures[] = {
    {"comment_box", 40, 30, 20, 200},
    {"mini_game_description_back", 230, 215, 170, 255},
};
const Swatch kHintPictures[] = {
    {"arrow_left", 250, 220, 90, 255},       {"arrow_left_up", 250, 200, 90, 255},
    {"arrow_right_down", 250, 180, 90, 255}, {"arrow_back", 250, 160, 90, 255},
    {"arrow_forward", 250, 140, 90, 255},    {"arrow_up", 250, 120, 90, 255},
    {"arrow_down", 250, 100, 90, 255},       {"hint_runes", 120, 220, 250, 255},
};
const Swatch kPanelPictures[] = {
    {"panel", 90, 70, 50, 255},
    {"dialog", 25, 25, 45, 255},
    {"heroine", 220, 170, 150, 255},
    {"keeper", 130, 130, 150, 255},
};
// The panel's buttons, each its own colour in a gold frame with the
// emblem of what it does.
const Swatch kPanelButtons[] = {
    {"book", 170, 60, 50, 255},
    {"map", 60, 140, 80, 255},
    {"hint", 70, 120, 200, 255},
    {"skip", 200, 120, 60, 255},
};
constexpr ButtonEmblem kPanelEmblems[] = {ButtonEmblem::Book, ButtonEmblem::Map, ButtonEmblem::Lamp,
                                          ButtonEmblem::Skip};
static_assert(std::size(kPanelButtons) == std::size(kPanelEmblems));

Colour Of(const Swatch& swatch)
{
    return Bytes(swatch.red, swatch.green, swatch.blue, swatch.alpha);
}

// A hint arrow turned to its direction (in turns from pointing right) on a
// texture of the shape the game shows it in; the hint runes a soft glow.
TestSupport::Picture HintPicture(const Swatch& swatch)
{
    struct Turn
    {
        std::string_view name;
        double turns;
        std::uint32_t width, height;
    };
    const Turn kTurns[] = {
        {"arrow_left", 0.5, 64, 32},         {"arrow_left_up", 0.625, 64, 64},
        {"arrow_right_down", 0.125, 64, 64}, {"arrow_back", 0.25, 32, 64},
        {"arrow_forward", 0.75, 32, 64},     {"arrow_up", 0.75, 32, 128},
        {"arrow_down", 0.25, 32, 128},
    };
    for (const Turn& turn : kTurns)
    {
        if (turn.name != swatch.name)
            continue;
        SampleCanvas canvas(turn.width, turn.height);
        cairo_t* context = canvas.Context();
        cairo_scale(context, turn.width / 32.0, turn.height / 32.0);
        cairo_translate(context, 16, 16);
        cairo_rotate(context, turn.turns * 6.283185307179586);
        canvas.FillPolygon({{14, 0}, {2, -12}, {2, -5}, {-13, -5}, {-13, 5}, {2, 5}, {2, 12}},
                           Of(swatch), 1.5, Bytes(90, 50, 20));
        return canvas.Picture();
    }
    SampleCanvas canvas(32, 32);
    canvas.Glow(16, 16, 16, Of(swatch));
    return canvas.Picture();
}

constexpr int kDialogWidth = 700;
constexpr int kDialogHeight = 150;
constexpr int kCommentLeft = 144;

// Panels framed in gold, the portraits as faces.
TestSupport::Picture PanelPicture(const Swatch& swatch)
{
    const std::string_view name = swatch.name;
    const Colour gold = Bytes(200, 160, 80);
    if (name == "mini_game_description_back")
    {
        // Stretched twice over the bottom strip, between the panel's parts
        // and over their inner frames, clear of their buttons: the
        // description starts where the left part ends, so the frame must lie
        // left of it.
        SampleCanvas canvas(512, 64);
        const auto [first, last] = BottomStripColumns(canvas.GetWidth());
        constexpr std::uint32_t kOverPanels = 5;
        canvas.FramedPanel(first - kOverPanels, 0, last - first + 2 * kOverPanels, 64, 6, 3,
                           Of(swatch), gold);
        return canvas.Picture();
    }
    SampleCanvas canvas(64, 64);
    if (name == "dialog")
    {
        // A long panel: drawn in the units it is shown in, so its frame
        // keeps an even width instead of stretching at the ends.
        SampleCanvas wide(1024, 256);
        cairo_scale(wide.Context(), wide.GetWidth() / double{kDialogWidth},
                    wide.GetHeight() / double{kDialogHeight});
        wide.FramedPanel(0, 0, kDialogWidth, kDialogHeight, 10, 4, Of(swatch), gold);
        return wide.Picture();
    }
    if (name == "comment_box")
    {
        // Drawn in the units the game shows it in (1024 x 64 along the top)
        // and centred like its text, clear of the interface's Menu button in
        // the top left corner (x 12 to 132).
        SampleCanvas wide(1024, 64);
        wide.FramedPanel(kCommentLeft, 2, 1024 - 2 * kCommentLeft, 60, 10, 3, Of(swatch), gold);
        return wide.Picture();
    }
    if (name == "panel")
    {
        canvas.FramedPanel(0, 0, 64, 64, 6, 3, Of(swatch), gold);
        return canvas.Picture();
    }
    if (name == "heroine" || name == "keeper")
    {
        const bool heroine = name == "heroine";
        const Colour hair = heroine ? Bytes(150, 70, 40) : Bytes(200, 200, 205);
        canvas.FramedPanel(0, 0, 64, 64, 6, 2, Bytes(50, 45, 60), gold);
        canvas.FillCircle(32, heroine ? 30 : 26, heroine ? 20 : 17, hair);
        canvas.FramedDisc(32, 30, 14, 1.5, Of(swatch), Bytes(90, 60, 50));
        canvas.FillCircle(27, 28, 1.8, Bytes(30, 30, 40));
        canvas.FillCircle(37, 28, 1.8, Bytes(30, 30, 40));
        canvas.FillPolygon({{18, 64}, {22, 48}, {42, 48}, {46, 64}},
                           heroine ? Bytes(60, 110, 150) : Bytes(90, 70, 50));
        return canvas.Picture();
    }
    return SampleCanvas::Filled(16, 16, Of(swatch));
}

template <std::size_t count>
std::vector<ContentTemplate::Values> Names(const Swatch (&swatches)[count])
{
    std::vector<ContentTemplate::Values> names;
    for (const Swatch& swatch : swatches)
        names.push_back({{"name", swatch.name}});
    return names;
}

// Where the panel's layers lie; the buttons and portraits in their parents.
constexpr LayerPlace kLayers[] = {
    {"left_panel", "hud/panel", 0, 0, 180, 160},
    {"book", "hud/book", 10, 10, 100, 100},
    {"map", "hud/map", 115, 10, 55, 55},
    {"right_panel", "hud/panel", 844, 0, 180, 210},
    {"hint", "hud/hint", 0, 0, 100, 100},
    {"skip", "hud/skip", 0, 0, 100, 100},
    {"dialog", "hud/dialog", 162, 610, kDialogWidth, kDialogHeight},
    {"heroine", "hud/heroine", 10, 25, 100, 100},
    {"keeper", "hud/keeper", 10, 25, 100, 100},
    {"dialog_text", nullptr, 120, 10, 530, 130},
    // The captions above their buttons, in the panels.
    {"book_caption", nullptr, 10, 114, 100, 28},
    {"map_caption", nullptr, 112, 68, 61, 24},
    {"hint_caption", nullptr, 0, 104, 100, 28},
};

// The bottom strip's place on the screen; the game draws both pictures
// there.
constexpr double kStripLeft = 91.0;
constexpr double kStripWidth = 1024.0;

void WriteFont(const std::filesystem::path& folder, const std::string& name,
               const std::string& face, std::uint32_t pixels)
{
    TestSupport::FontMakerOptions options;
    options.face = face;
    options.pixels = pixels;
    TestSupport::WriteFontFolder(TestSupport::MakeFont(options), folder / "data" / "fonts" / name,
                                 "data\\fonts\\" + name + "\\font");
}

} // namespace

std::pair<std::uint32_t, std::uint32_t> BottomStripColumns(std::uint32_t width)
{
    static_assert(std::string_view(kLayers[0].name) == "left_panel" &&
                  std::string_view(kLayers[3].name) == "right_panel");
    const LayerPlace& left = kLayers[0];
    const LayerPlace& right = kLayers[3];
    const double scale = width / kStripWidth;
    return {static_cast<std::uint32_t>(std::ceil((left.x + left.width - kStripLeft) * scale)),
            static_cast<std::uint32_t>((right.x - kStripLeft) * scale)};
}

std::string HudTexts()
{
    return ContentTemplate::Sample("hud/texts.xml").Fill();
}

std::string HarbourHudTexts()
{
    return ContentTemplate::Sample("hud/texts_harbour.xml").Fill();
}

std::string HudSceneXml()
{
    return ContentTemplate::Sample("hud/ui.xml.in")
        .Fill(PlaceValues(kLayers), {{"bonus", ContentTemplate::Numbered(5)}});
}

std::string HudScript()
{
    return ContentTemplate::Sample("hud/ui.lua").Fill();
}

void WriteHudContent(const std::filesystem::path& folder, const std::string& fontFace)
{
    const std::filesystem::path ui = folder / "data" / "ingame_ui";
    WriteText(ui / "ui.xml", HudSceneXml());
    WriteText(ui / "ui.lua", HudScript());
    for (const Swatch& swatch : kGameplayPictures)
        WriteBytes(ui / "pictures" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(PanelPicture(swatch), 6));
    for (const Swatch& swatch : kHintPictures)
        WriteBytes(ui / "pictures" / "hint" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(HintPicture(swatch), 6));
    for (const Swatch& swatch : kPanelPictures)
        WriteBytes(ui / "pictures" / "hud" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(PanelPicture(swatch), 6));
    std::string buttons;
    for (std::size_t i = 0; i < std::size(kPanelButtons); ++i)
    {
        const Swatch& swatch = kPanelButtons[i];
        ButtonFace face = MenuButtonFace();
        face.fill = {swatch.red / 255.0, swatch.green / 255.0, swatch.blue / 255.0};
        face.emblem = kPanelEmblems[i];
        WriteBytes(ui / "pictures" / "hud" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(ButtonNet(64, 64, face), 6));
        buttons += ButtonShaderXml(swatch.name, std::string("pictures\\hud\\") + swatch.name);
    }
    WriteText(ui / "resources.xml",
              ContentTemplate::Sample("hud/resources.xml.in")
                  .Fill({{"buttons", buttons}}, {{"gameplay", Names(kGameplayPictures)},
                                                 {"hint", Names(kHintPictures)},
                                                 {"hud", Names(kPanelPictures)}}));
    // The penalty video comes with the search.
    WriteFont(folder, "comment_box", fontFace, 24);
    // A task's title stands out in bold.
    WriteFont(folder, "mini_game_description", TestSupport::kBoldFontFace, 22);
    WriteFont(folder, "dialog_text", fontFace, 22);
    WriteFont(folder, "popup_points", fontFace, 20);
    WriteFont(folder, "hud_caption", TestSupport::kBoldFontFace, 18);
    if (!std::filesystem::exists(folder / "data" / "fonts" / "items_list_title"))
        WriteFont(folder, "items_list_title", fontFace, 20);
}

} // namespace SampleContent
