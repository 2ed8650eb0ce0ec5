#include "sample/SampleHudContent.h"

#include <cstdint>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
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
    {"dialog", 25, 25, 45, 220},
    {"heroine", 220, 170, 150, 255},
    {"keeper", 130, 130, 150, 255},
};
// The panel's buttons, each its own colour in a gold frame.
const Swatch kPanelButtons[] = {
    {"book", 170, 60, 50, 255},
    {"map", 60, 140, 80, 255},
    {"hint", 70, 120, 200, 255},
    {"skip", 200, 120, 60, 255},
};

TestSupport::Picture Flat(const Swatch& swatch)
{
    TestSupport::Picture picture;
    picture.width = 16;
    picture.height = 16;
    picture.rgba.resize(std::size_t(16) * 16 * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    {
        picture.rgba[i] = swatch.red;
        picture.rgba[i + 1] = swatch.green;
        picture.rgba[i + 2] = swatch.blue;
        picture.rgba[i + 3] = swatch.alpha;
    }
    return picture;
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
    {"left_panel", "hud/panel", 0, 0, 180, 160},  {"book", "hud/book", 10, 10, 100, 100},
    {"map", "hud/map", 115, 10, 55, 55},          {"right_panel", "hud/panel", 844, 0, 180, 210},
    {"hint", "hud/hint", 0, 0, 100, 100},         {"skip", "hud/skip", 0, 0, 100, 100},
    {"dialog", "hud/dialog", 162, 610, 700, 150}, {"heroine", "hud/heroine", 10, 25, 100, 100},
    {"keeper", "hud/keeper", 10, 25, 100, 100},   {"dialog_text", nullptr, 120, 10, 570, 130},
};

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
                   TestSupport::MakePng(Flat(swatch), 6));
    for (const Swatch& swatch : kHintPictures)
        WriteBytes(ui / "pictures" / "hint" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(Flat(swatch), 6));
    for (const Swatch& swatch : kPanelPictures)
        WriteBytes(ui / "pictures" / "hud" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(Flat(swatch), 6));
    std::string buttons;
    for (const Swatch& swatch : kPanelButtons)
    {
        ButtonFace face = MenuButtonFace();
        face.fill = {swatch.red / 255.0, swatch.green / 255.0, swatch.blue / 255.0};
        WriteBytes(ui / "pictures" / "hud" / (std::string(swatch.name) + ".png"),
                   TestSupport::MakePng(ButtonNet(64, 64, face), 6));
        buttons += ButtonShaderXml(swatch.name, std::string("pictures\\hud\\") + swatch.name);
    }
    WriteText(ui / "resources.xml", ContentTemplate::Sample("hud/resources.xml.in")
                                        .Fill({{"buttons", buttons}},
                                              {{"gameplay", Names(kGameplayPictures)},
                                               {"hint", Names(kHintPictures)},
                                               {"hud", Names(kPanelPictures)}}));
    // The penalty video comes with the search.
    WriteFont(folder, "comment_box", fontFace, 24);
    // A task's title stands out in bold.
    WriteFont(folder, "mini_game_description", TestSupport::kBoldFontFace, 22);
    WriteFont(folder, "dialog_text", fontFace, 22);
    WriteFont(folder, "popup_points", fontFace, 20);
    if (!std::filesystem::exists(folder / "data" / "fonts" / "items_list_title"))
        WriteFont(folder, "items_list_title", fontFace, 20);
}

} // namespace SampleContent
