#include "sample/SampleExtrasContent.h"

#include <cstdint>
#include <vector>

#include "sample/SampleButtons.h"
#include "sample/SampleFiles.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/TexturePackWriter.h"

namespace SampleContent
{
namespace
{

// The puzzle picture: 9 x 5 pieces of 50 pixels in a 512 x 256 atlas.
constexpr std::uint32_t kColumns = 9;
constexpr std::uint32_t kRows = 5;
constexpr std::uint32_t kPiece = 50;
constexpr std::uint32_t kAtlasWidth = 512;
constexpr std::uint32_t kAtlasHeight = 256;

std::string Button(const std::string& name, const std::string& y, const std::string& textKey)
{
    return "        <" + name + R"( type="button" shader="menu/button" position="152 )" + y +
           R"(" size="300 56" color="1 1 1 1">
          <title type="text_label" font="menu_text" position="0 0" size="300 56" text=")" +
           textKey + R"(" alignment_h="center" alignment_v="center" text_color="1 1 1 1"/>
        </)" +
           name + ">\n";
}

std::string TrackButtons()
{
    std::string tracks;
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = "button_track_" + std::to_string(i);
        tracks += "          <" + name +
                  R"( type="check_box" shader="menu/check_box" position="0 )" +
                  std::to_string(200 - i * 60) + R"(" size="360 50" color="1 1 1 1">
            <text type="text_label" font="menu_text" position="10 0" size="250 50" text="''"
                  alignment_v="center" text_color="1 1 1 1"/>
            <text_time type="text_label" font="menu_text" position="260 0" size="90 50"
                       text="''" alignment_v="center" text_color="1 1 1 1"/>
          </)" + name +
                  ">\n";
    }
    return tracks;
}

// A landscape of bands and a sun, the picture the pieces are cut from.
TestSupport::Picture PuzzlePicture()
{
    TestSupport::Picture picture;
    picture.width = kAtlasWidth;
    picture.height = kAtlasHeight;
    picture.rgba.assign(std::size_t(kAtlasWidth) * kAtlasHeight * 4, 0);
    for (std::uint32_t y = 0; y < kRows * kPiece; ++y)
    {
        for (std::uint32_t x = 0; x < kColumns * kPiece; ++x)
        {
            std::uint8_t* pixel = picture.At(x, y);
            const bool sky = y < 150;
            const int dx = static_cast<int>(x) - 320;
            const int dy = static_cast<int>(y) - 60;
            const bool sun = dx * dx + dy * dy < 900;
            pixel[0] = sun ? 250 : sky ? static_cast<std::uint8_t>(90 + y / 3) : 40;
            pixel[1] = sun ? 210 : sky ? static_cast<std::uint8_t>(140 + y / 4) : 110;
            pixel[2] = sun ? 90 : sky ? 220 : static_cast<std::uint8_t>(50 + x / 10);
            pixel[3] = 255;
        }
    }
    return picture;
}

TestSupport::PackFrameSpec Frame(std::uint32_t left, std::uint32_t top, std::uint32_t width,
                                 std::uint32_t height, float offsetX, float offsetY)
{
    TestSupport::PackFrameSpec frame;
    frame.minU = static_cast<float>(left) / kAtlasWidth;
    frame.maxU = static_cast<float>(left + width) / kAtlasWidth;
    frame.minV = static_cast<float>(top) / kAtlasHeight;
    frame.maxV = static_cast<float>(top + height) / kAtlasHeight;
    frame.width = width;
    frame.height = height;
    frame.offsetX = offsetX;
    frame.offsetY = offsetY;
    return frame;
}

std::vector<TestSupport::PackLayerSpec> PuzzleLayers()
{
    const std::uint32_t width = kColumns * kPiece;
    const std::uint32_t height = kRows * kPiece;
    std::vector<TestSupport::PackLayerSpec> layers = {
        {"image", 0.0f, {Frame(0, 0, width, height, 0.0f, 0.0f)}},
        {"smooth", 0.0f, {Frame(0, 0, width, height, 0.0f, 0.0f)}},
    };
    for (std::uint32_t n = 0; n < kColumns * kRows; ++n)
    {
        const std::uint32_t column = n % kColumns;
        // Piece 0 at the top left; the GUI's y runs up.
        const std::uint32_t row = n / kColumns;
        layers.push_back({"piece_" + std::to_string(n),
                          0.0f,
                          {Frame(column * kPiece, row * kPiece, kPiece, kPiece,
                                 static_cast<float>(column * kPiece),
                                 static_cast<float>((kRows - 1 - row) * kPiece))}});
    }
    return layers;
}

TestSupport::Picture Flat(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                          std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    TestSupport::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.reserve(std::size_t(width) * height * 4);
    for (std::uint32_t i = 0; i < width * height; ++i)
        picture.rgba.insert(picture.rgba.end(), {red, green, blue, alpha});
    return picture;
}

std::string PuzzleSceneXml()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<ho_puzzle>
  <layers>
    <backdrop shader="extras_puzzle/backdrop" position="0 0" size="1024 768" color="1 1 1 1"/>
    <vorlenik shader="extras_puzzle/bar" position="0 718" size="1024 50" color="1 1 1 1"/>
    <parent_image position="120 260" size="450 250"/>
    <parent_panel position="780 40" size="120 660"/>
    <button_instruction type="button" shader="extras_puzzle/button" position="140 120"
                        size="200 56" color="1 1 1 1"/>
    <close_button type="button" shader="extras_puzzle/button" position="380 120"
                  size="200 56" color="1 1 1 1"/>
  </layers>
  <animations/>
  <maps/>
  <scripts><main file_name="ho_puzzle.lua"/></scripts>
</ho_puzzle>
)";
}

std::string PuzzleLayoutXml()
{
    std::string layout = R"(<?xml version="1.0" encoding="utf-8"?>
<mn_01 background_color="1 1 1 0.25" smooth_color="1 1 1 0.35">
)";
    for (std::uint32_t n = 0; n < kColumns * kRows; ++n)
        layout += "  <piece_" + std::to_string(n) + "/>\n";
    return layout + "</mn_01>\n";
}

std::string WallpaperConfigXml()
{
    std::string config = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<wallpaper>\n";
    for (int size = 0; size < 4; ++size)
        config += "  <id_" + std::to_string(size) + R"(>
    <text>main_menu/extras_menu/wallpaper_text</text>
    <font>menu_title</font>
    <color>1 0.9 0.6 1</color>
    <line_spacing>1.2</line_spacing>
    <position>320 70</position>
    <scale>1</scale>
  </id_)" + std::to_string(size) +
                  ">\n";
    return config + "</wallpaper>\n";
}

} // namespace

std::string ExtrasWindowLayers()
{
    return R"(    <window_extras position="0 2000" size="1024 768" enabled="0">
      <controls>
        <panel shader="menu/panel" position="112 84" size="800 600" color="1 1 1 1"/>
)" + Button("button_puzzle", "560", "''") +
           Button("button_concept", "480", "main_menu/extras_menu/concept") +
           Button("button_wallpaper", "400", "main_menu/extras_menu/wallpaper") +
           Button("button_music", "320", "main_menu/extras_menu/music") +
           Button("button_close", "120", "main_menu/extras_menu/close") +
           R"(      </controls>
      <window_music position="500 300" size="380 260">
        <tracks position="0 0" size="380 260">
)" + TrackButtons() +
           R"(        </tracks>
      </window_music>
      <window_puzzle position="0 0" size="1024 768"/>
    </window_extras>
)";
}

std::string ExtrasScript()
{
    return R"(
-- The extras window: the code does the work the buttons ask for.
local function update_extras(p, pushed, close_window)
  if p:get_var('_extras_puzzle_state_var') ~= '' then
    return
  end
  if pushed(p, 'window_extras/controls/button_close') then
    close_window(p)
  elseif pushed(p, 'window_extras/controls/button_puzzle') then
    p:set_var('_extras_puzzle_state_var', '1')
  elseif pushed(p, 'window_extras/controls/button_concept') then
    p:set_var('_extras_concept_save', '1')
  elseif pushed(p, 'window_extras/controls/button_wallpaper') then
    p:set_var('_extras_wallpaper_set', '1')
  elseif pushed(p, 'window_extras/controls/button_music') then
    p:set_var('_extras_music_save', '1')
  end
end
)";
}

std::string ExtrasTexts()
{
    return R"(    <extras t="Extras"/>
    <extras_menu>
      <puzzle t="Puzzle: %CURRENT_PIECES%"/>
      <puzzle_second_part t=" of %TOTAL_PIECES% pieces"/>
      <concept t="Save concept art"/>
      <wallpaper t="Set the wallpaper"/>
      <music t="Save the music"/>
      <close t="Close"/>
      <wallpaper_text t="%PROFILE_NAME% and %IMP_NAME%"/>
      <wallpaper_story t="%PROFILE_NAME% came to Lantern Yard at dusk, lit the three lamps with %IMP_NAME%, found every piece of the lost picture and opened the old shop once again"/>
    </extras_menu>
    <bonus_content>
      <music>
        <track_0 t="Lanterns at dusk"/>
        <track_1 t="Morning in the yard"/>
      </music>
    </bonus_content>
)";
}

void WriteExtrasContent(const std::filesystem::path& folder)
{
    const std::filesystem::path data = folder / "data";

    const std::filesystem::path puzzle = data / "extras_puzzle";
    WriteText(puzzle / "ho_puzzle.xml", PuzzleSceneXml());
    WriteText(puzzle / "ho_puzzle.lua", R"(-- The scene counts its completions.
local completions = 0
function ON_PUZZLE_COMPLETE(p)
  completions = completions + 1
  p:set_var('completed', '' .. completions)
end
)");
    WriteText(puzzle / "config.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<config><panel size="6"/><radius value="20"/></config>
)");
    WriteText(puzzle / "layouts" / "mn_01.xml", PuzzleLayoutXml());
    WriteText(puzzle / "resources.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <extras_puzzle>
    <texture_pack name="mn_01" file_name="mn_01.gtp"/>
    <shader name="backdrop" texture_name="pictures\backdrop" alpha_blend="1"/>
    <shader name="bar" texture_name="pictures\bar" alpha_blend="1"/>
)" + ButtonShaderXml("button", "pictures\\button") +
                                            R"(  </extras_puzzle>
</resources>
)");
    WriteBytes(puzzle / "mn_010.tga", TestSupport::MakeTga(PuzzlePicture(), {.bits = 32}));
    WriteBytes(puzzle / "mn_01.srf",
               TestSupport::MakeZesrf(TestSupport::PackAtlasDescription("mn_01", 1)));
    WriteText(puzzle / "mn_01.gtp", TestSupport::MakeTexturePack(PuzzleLayers()));
    WriteBytes(puzzle / "pictures" / "backdrop.png",
               TestSupport::MakePng(Flat(16, 16, 10, 10, 20, 200), 6));
    WriteBytes(puzzle / "pictures" / "bar.png",
               TestSupport::MakePng(Flat(16, 16, 90, 40, 30, 255), 6));
    WriteBytes(puzzle / "pictures" / "button.png",
               TestSupport::MakePng(ButtonNet(128, 32, MenuButtonFace()), 6));

    const std::filesystem::path extras = folder / "extras";
    WriteBytes(extras / "concepts" / "concept_1.jpg",
               TestSupport::MakeJpeg(TestSupport::SmoothPicture(320, 240)));
    for (int size = 0; size < 4; ++size)
        WriteBytes(extras / "wallpapers" / ("wallpaper_1_" + std::to_string(size) + ".bmp"),
                   TestSupport::MakeBmp(TestSupport::SmoothPicture(640, 480)));
    WriteText(extras / "wallpapers" / "wallpaper_config_1.xml", WallpaperConfigXml());
}

} // namespace SampleContent
