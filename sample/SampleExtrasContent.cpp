#include "sample/SampleExtrasContent.h"

#include <cstdint>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/LayerPlace.h"
#include "sample/SampleButtons.h"
#include "sample/SampleCanvas.h"
#include "sample/SampleFiles.h"
#include "sample/SampleSounds.h"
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

// Where the extras window's and the puzzle scene's layers lie.
constexpr LayerPlace kWindowLayers[] = {
    {"shade", "menu/shade", 0, 0, 1024, 768},        {"panel", "menu/panel", 112, 84, 800, 600},
    {"puzzle", "menu/button", 152, 560, 300, 56},    {"concept", "menu/button", 152, 480, 300, 56},
    {"wallpaper", "menu/button", 152, 400, 300, 56}, {"music", "menu/button", 152, 320, 300, 56},
    {"close", "menu/button", 152, 120, 300, 56},     {"window_music", nullptr, 500, 300, 380, 260},
};
// The view covers the extras whole: the picture on its board, the found
// pieces in their tray, and the close box (a click on it leaves, as Close
// does) in the corner.
constexpr LayerPlace kPuzzleLayers[] = {
    {"backdrop", "extras_puzzle/backdrop", 0, 0, 1024, 768},
    {"title", nullptr, 60, 620, 580, 60},
    {"board", "extras_puzzle/board", 100, 240, 490, 290},
    {"tray", "extras_puzzle/tray", 760, 30, 160, 680},
    {"vorlenik", "extras_puzzle/close_box", 952, 696, 48, 48},
    {"parent_image", nullptr, 120, 260, 450, 250},
    {"parent_panel", nullptr, 780, 40, 120, 660},
    {"button_instruction", "extras_puzzle/button", 140, 120, 200, 56},
    {"close_button", "extras_puzzle/button", 380, 120, 200, 56},
};

// A harbour at dusk, the picture the pieces are cut from; the atlas beyond
// the pieces stays clear.
TestSupport::Picture PuzzlePicture()
{
    constexpr double kWidth = kColumns * kPiece;
    constexpr double kHeight = kRows * kPiece;
    SampleCanvas canvas(kAtlasWidth, kAtlasHeight);
    cairo_t* context = canvas.Context();
    cairo_rectangle(context, 0, 0, kWidth, kHeight);
    cairo_clip(context);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 150);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 90 / 255.0, 140 / 255.0, 220 / 255.0);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 250 / 255.0, 190 / 255.0, 140 / 255.0);
    cairo_set_source(context, sky);
    cairo_paint(context);
    cairo_pattern_destroy(sky);
    canvas.Glow(320, 60, 60, Bytes(255, 230, 150, 200));
    canvas.FillCircle(320, 60, 30, Bytes(250, 210, 90));
    // The sea, a hill with a lighthouse, and the quay in front.
    canvas.FillRectangle(0, 140, kWidth, 60, Bytes(40, 90, 140));
    canvas.FillPolygon({{0, 150}, {60, 110}, {150, 100}, {210, 150}}, Bytes(60, 110, 60));
    canvas.FillPolygon({{92, 104}, {108, 104}, {105, 50}, {95, 50}}, Bytes(235, 230, 220));
    canvas.FillRectangle(93, 40, 14, 10, Bytes(250, 210, 90));
    canvas.FillPolygon({{90, 40}, {110, 40}, {100, 30}}, Bytes(170, 50, 40));
    canvas.FillRectangle(0, 195, kWidth, kHeight - 195, Bytes(110, 80, 50));
    for (double x = 10; x < kWidth; x += 40)
        canvas.FillRectangle(x, 195, 3, kHeight - 195, Bytes(80, 55, 35));
    // A boat on the water.
    canvas.FillPolygon({{250, 165}, {330, 165}, {315, 182}, {262, 182}}, Bytes(120, 50, 30));
    canvas.FillPolygon({{288, 163}, {288, 115}, {318, 160}}, Bytes(240, 235, 220));
    return canvas.Picture();
}

constexpr Colour kGold = Bytes(200, 160, 80);

// The whole screen behind the puzzle, opaque: the menu's night blue inside
// a gold rim.
TestSupport::Picture Backdrop()
{
    SampleCanvas canvas(512, 512);
    canvas.FillRectangle(0, 0, 512, 512, Bytes(24, 30, 52));
    canvas.FramedPanel(4, 4, 504, 504, 8, 2, Bytes(30, 36, 60), kGold);
    return canvas.Picture();
}

// The board under the picture and the tray of the found pieces, each near
// its own shape so the corners keep their round.
TestSupport::Picture Board(std::uint32_t width, std::uint32_t height)
{
    SampleCanvas canvas(width, height);
    canvas.FramedPanel(0, 0, width, height, 8, 3, Bytes(14, 16, 26), kGold);
    return canvas.Picture();
}

// A cross in a gold-rimmed square.
TestSupport::Picture CloseBox()
{
    SampleCanvas canvas(64, 64);
    canvas.FramedPanel(0, 0, 64, 64, 8, 4, Bytes(120, 30, 30), kGold);
    cairo_t* context = canvas.Context();
    canvas.SetColour(Bytes(250, 235, 200));
    cairo_set_line_width(context, 7);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(context, 20, 20);
    cairo_line_to(context, 44, 44);
    cairo_move_to(context, 44, 20);
    cairo_line_to(context, 20, 44);
    cairo_stroke(context);
    return canvas.Picture();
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

std::string PuzzleSceneXml()
{
    return ContentTemplate::Sample("extras/ho_puzzle.xml.in").Fill(PlaceValues(kPuzzleLayers));
}

std::string PuzzleLayoutXml()
{
    return ContentTemplate::Sample("extras/mn_01.xml.in")
        .Fill({}, {{"pieces", ContentTemplate::Numbered(kColumns * kRows)}});
}

std::string WallpaperConfigXml()
{
    // One per wallpaper size.
    return ContentTemplate::Sample("extras/wallpaper_config.xml.in")
        .Fill({}, {{"sizes", ContentTemplate::Numbered(4)}});
}

} // namespace

std::string ExtrasWindowLayers()
{
    // One check box per track of the soundtrack; the title and the time
    // right of the box drawn at its left end, a long title made to fit
    // short of the time.
    std::vector<ContentTemplate::Values> tracks = ContentTemplate::Numbered(SoundtrackTrackCount());
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        tracks[i]["y"] = std::to_string(200 - int(i) * 60);
        LayerPlace{"text", nullptr, 80, 0, 178, 50}.AddTo(tracks[i]);
        LayerPlace{"text_time", nullptr, 268, 0, 84, 50}.AddTo(tracks[i]);
    }
    return ContentTemplate::Sample("extras/window.xml.in")
        .Fill(PlaceValues(kWindowLayers), {{"tracks", tracks}});
}

std::string ExtrasScript()
{
    return ContentTemplate::Sample("extras/extras.lua").Fill();
}

std::string ExtrasTexts()
{
    return ContentTemplate::Sample("extras/texts.xml").Fill();
}

void WriteExtrasContent(const std::filesystem::path& folder)
{
    const std::filesystem::path data = folder / "data";

    const std::filesystem::path puzzle = data / "extras_puzzle";
    WriteText(puzzle / "ho_puzzle.xml", PuzzleSceneXml());
    WriteText(puzzle / "ho_puzzle.lua", ContentTemplate::Sample("extras/ho_puzzle.lua").Fill());
    WriteText(puzzle / "config.xml", ContentTemplate::Sample("extras/config.xml").Fill());
    WriteText(puzzle / "layouts" / "mn_01.xml", PuzzleLayoutXml());
    WriteText(puzzle / "resources.xml",
              ContentTemplate::Sample("extras/resources.xml.in")
                  .Fill({{"button", ButtonShaderXml("button", "pictures\\button")}}));
    WriteBytes(puzzle / "mn_010.tga", TestSupport::MakeTga(PuzzlePicture(), {.bits = 32}));
    WriteBytes(puzzle / "mn_01.srf",
               TestSupport::MakeZesrf(TestSupport::PackAtlasDescription("mn_01", 1)));
    WriteText(puzzle / "mn_01.gtp", TestSupport::MakeTexturePack(PuzzleLayers()));
    WriteBytes(puzzle / "pictures" / "backdrop.png", TestSupport::MakePng(Backdrop(), 6));
    WriteBytes(puzzle / "pictures" / "board.png", TestSupport::MakePng(Board(256, 128), 6));
    WriteBytes(puzzle / "pictures" / "tray.png", TestSupport::MakePng(Board(64, 256), 6));
    WriteBytes(puzzle / "pictures" / "close_box.png", TestSupport::MakePng(CloseBox(), 6));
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
