/*
 * Makes the hidden-object list's pictures, resource entries, texts and entry font. Paper draws the
 * paper strip and Stroke draws the frames of a growing wavy line. WriteItemsListContent writes
 * these as PNGs under data\inventory\ho, plus the font. ItemsListResourcesXml describes the
 * strokes from the same constants, so the resource entries match the written pictures.
 */
#include "sample/SampleItemsListContent.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "sample/ContentTemplate.h"
#include "sample/SampleFiles.h"
#include "sample/SampleHudContent.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/fonts/FontMaker.h"

namespace SampleContent
{
namespace
{

// Sets both how many cross_out pictures are written and how many numbered stroke rows the resource
// list gets.
constexpr std::uint32_t kStrokes = 3;
// Drawn at 40 frames a second: a quick stroke.
constexpr std::uint32_t kStrokeFrames = 4;
// Width of one frame cell; a stroke picture is 128 * 4 = 512 pixels wide.
constexpr std::uint32_t kStrokeWidth = 128;
constexpr std::uint32_t kStrokeHeight = 32;

TestSupport::Picture Blank(std::uint32_t width, std::uint32_t height)
{
    TestSupport::Picture picture;
    picture.width = width;
    picture.height = height;
    // All zeros, so every pixel starts fully transparent.
    picture.rgba.assign(std::size_t(width) * height * 4, 0);
    return picture;
}

// Old paper, darker towards its torn-looking edges; clear outside the strip
// the entries sit on, which keeps between the panel's parts.
TestSupport::Picture Paper()
{
    constexpr std::uint32_t kWidth = 512;
    constexpr std::uint32_t kHeight = 64;
    // Only columns in [first, last) get paper; the rest of the width stays transparent.
    const auto [first, last] = BottomStripColumns(kWidth);
    TestSupport::Picture picture = Blank(kWidth, kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = first; x < last; ++x)
        {
            // Margins of 2 to 4 pixels that vary with position give a ragged border. For example,
            // x = 10 gives (70 + 2) % 3 = 0, so edge = 2. Pixels inside the margin are skipped,
            // and the next two pixels inward are drawn darker.
            const std::uint32_t edge = 2 + (x * 7 + x / 5) % 3;
            const std::uint32_t side = 2 + (y * 5 + y / 3) % 3;
            if (y < edge || y + edge >= kHeight || x < first + side || x + side >= last)
                continue;
            const bool nearEdge = y < edge + 2 || y + edge + 2 >= kHeight || x < first + side + 2 ||
                                  x + side + 2 >= last;
            std::uint8_t* pixel = picture.At(x, y);
            pixel[0] = nearEdge ? 170 : 232;
            pixel[1] = nearEdge ? 140 : 214;
            pixel[2] = nearEdge ? 95 : 168;
            pixel[3] = 245;
        }
    return picture;
}

// Frames in a row, each drawing more of a wavy line across an entry; the
// stroke's number changes its slant and wave.
TestSupport::Picture Stroke(std::uint32_t stroke)
{
    TestSupport::Picture picture = Blank(kStrokeWidth * kStrokeFrames, kStrokeHeight);
    // Strokes 0, 1 and 2 slant by -0.06, 0 and +0.06, with wave amplitudes of 1.5, 2.5 and 3.5
    // pixels.
    const float slant = (static_cast<float>(stroke) - 1.0f) * 0.06f;
    const float wave = 1.5f + static_cast<float>(stroke);
    for (std::uint32_t frame = 0; frame < kStrokeFrames; ++frame)
    {
        // Frame 0 reaches x = 32 and frame 3 reaches 128. The loop also stops at x = 124, leaving
        // a 4-pixel margin at each end.
        const std::uint32_t reach = kStrokeWidth * (frame + 1) / kStrokeFrames;
        for (std::uint32_t x = 4; x < reach && x + 4 < kStrokeWidth; ++x)
        {
            const float along = static_cast<float>(x);
            const float middle = static_cast<float>(kStrokeHeight) / 2.0f +
                                 slant * (along - kStrokeWidth / 2.0f) +
                                 wave * std::sin(along * 0.15f);
            for (std::uint32_t y = 0; y < kStrokeHeight; ++y)
                if (std::fabs(static_cast<float>(y) - middle) < 1.8f)
                {
                    std::uint8_t* pixel = picture.At(frame * kStrokeWidth + x, y);
                    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
                }
        }
    }
    return picture;
}

} // namespace

std::string ItemsListResourcesXml()
{
    // Each numbered row carries the frame count, which matches the cells drawn by Stroke.
    std::vector<ContentTemplate::Values> strokes = ContentTemplate::Numbered(kStrokes);
    for (ContentTemplate::Values& stroke : strokes)
        stroke["frames"] = std::to_string(kStrokeFrames);
    return ContentTemplate::Sample("items_list/resources.xml.in").Fill({}, {{"strokes", strokes}});
}

std::string ItemsListTexts()
{
    return ContentTemplate::Sample("items_list/texts.xml").Fill();
}

void WriteItemsListContent(const std::filesystem::path& folder, const std::string& fontFace)
{
    const std::filesystem::path ho = folder / "data" / "inventory" / "ho";
    WriteBytes(ho / "paper_background.png", TestSupport::MakePng(Paper(), 6));
    // Files are numbered from 0, the same number passed to Stroke, so cross_out_i has stroke i's
    // slant and wave.
    for (std::uint32_t i = 0; i < kStrokes; ++i)
        WriteBytes(ho / ("cross_out_" + std::to_string(i) + ".png"),
                   TestSupport::MakePng(Stroke(i), 6));

    TestSupport::FontMakerOptions options;
    options.face = fontFace;
    options.pixels = 16;
    TestSupport::WriteFontFolder(TestSupport::MakeFont(options),
                                 folder / "data" / "fonts" / "ho_item_title",
                                 "data\\fonts\\ho_item_title\\font");
}

} // namespace SampleContent
