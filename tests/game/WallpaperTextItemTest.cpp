/*
 * Tests WallpaperTextItem's static steps on images built in memory. MakeText makes the input
 * pictures, and each test checks both the changed image and the x and y position passed by
 * reference.
 */
#include "game/shell/WallpaperTextItem.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/Image.h"

// The steps of a personalised wallpaper on pictures made here: names put in
// once, the text cut to its pixels, shrunk about its centre and tinted.

using TheGame::WallpaperTextItem;
using ZephraEngine::Image;

namespace
{

// A clear 32-bit picture with one opaque white box.
void MakeText(Image& picture, std::uint32_t width, std::uint32_t height, std::uint32_t left,
              std::uint32_t bottom, std::uint32_t boxWidth, std::uint32_t boxHeight)
{
    // Create then Fill leave every pixel fully clear, alpha included, before the box is drawn.
    picture.Create(width, height, 32, true);
    picture.Fill(ZephraEngine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    for (std::uint32_t row = bottom; row < bottom + boxHeight; ++row)
    {
        for (std::uint32_t column = left; column < left + boxWidth; ++column)
        {
            // Four bytes per pixel, with rows reached through GetRow so the row order is the
            // Image's own.
            std::uint8_t* pixel = picture.GetRow(row) + column * 4;
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
}

} // namespace

TEST(WallpaperTextItem, NamesAreReplacedOnceEach)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* profile;
        const wchar_t* imp;
        const wchar_t* expected;
    } cases[] = {
        {L"%PROFILE_NAME% and %PROFILE_NAME%", L"Ann", L"Pip", L"Ann and Ann"},
        {L"%PROFILE_NAME%'s imp %IMP_NAME%", L"Ann", L"Pip", L"Ann's imp Pip"},
        {L"no names here", L"Ann", L"Pip", L"no names here"},
        {L"%PROFILE_NAME%!", L"%IMP_NAME%", L"Pip", L"%IMP_NAME%!"},
        {L"%IMP_NAME%", L"Ann", L"%PROFILE_NAME%", L"%PROFILE_NAME%"},
        {L"{rule} #x# %PROFILE_NAME%", L"{#%}", L"", L"{rule} #x# {#%}"},
        {L"%PROFILE_NAME", L"Ann", L"Pip", L"%PROFILE_NAME"},
        {L"", L"Ann", L"Pip", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::wstring(c.text));
        EXPECT_EQ(c.expected, WallpaperTextItem::ReplaceNames(c.text, c.profile, c.imp));
    }
}

TEST(WallpaperTextItem, TheTextIsCutToItsPixelsAndCentredOnThePosition)
{
    Image text;
    // A 201 by 40 box at (300, 100) in a 1024 by 512 picture is cropped to the box, and x and y
    // drop by half its width and height, 201 / 2 = 100 and 40 / 2 = 20.
    MakeText(text, 1024, 512, 300, 100, 201, 40);
    std::int64_t x = 512;
    std::int64_t y = 384;
    WallpaperTextItem::CropToText(text, x, y);
    EXPECT_EQ(201u, text.GetWidth());
    EXPECT_EQ(40u, text.GetHeight());
    EXPECT_EQ(412, x);
    EXPECT_EQ(364, y);

    Image empty;
    // Without any opaque pixel the image is emptied and the position stays.
    MakeText(empty, 64, 32, 0, 0, 0, 0);
    x = 10;
    y = 10;
    WallpaperTextItem::CropToText(empty, x, y);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(10, x);
}

TEST(WallpaperTextItem, OnlyAScaleBelowOneShrinksTheText)
{
    const struct
    {
        float scale;
        std::uint32_t width, height;
        std::int64_t x, y;
    } cases[] = {
        {1.0f, 200, 40, 100, 100}, {0.0f, 200, 40, 100, 100},     {0.5f, 100, 20, 50, 90},
        {2.0f, 200, 40, 100, 100}, {0.99995f, 200, 40, 100, 100}, {0.00005f, 200, 40, 100, 100},
        {0.001f, 0, 0, 0, 80},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        Image text;
        MakeText(text, 200, 40, 0, 0, 200, 40);
        std::int64_t x = 100;
        std::int64_t y = 100;
        WallpaperTextItem::ScaleText(text, c.scale, x, y);
        // An emptied image is read as size 0.
        EXPECT_EQ(c.width, text.IsEmpty() ? 0u : text.GetWidth());
        EXPECT_EQ(c.height, text.IsEmpty() ? 0u : text.GetHeight());
        EXPECT_EQ(c.x, x);
        EXPECT_EQ(c.y, y);
    }
}

TEST(WallpaperTextItem, TintMultipliesEachChannel)
{
    const struct
    {
        ZephraEngine::Color colour;
        std::uint8_t expected[4];
    } cases[] = {
        {{1.0f, 1.0f, 1.0f, 0.5f}, {200, 100, 50, 127}},
        {{1.0f, 0.0f, 0.0f, 1.0f}, {200, 0, 0, 255}},
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        Image text;
        text.Create(2, 1, 32, true);
        for (std::uint32_t i = 0; i < 2; ++i)
        {
            std::uint8_t* pixel = text.GetData() + i * 4;
            pixel[0] = 200;
            pixel[1] = 100;
            pixel[2] = 50;
            pixel[3] = 255;
        }
        WallpaperTextItem::Tint(text, c.colour);
        // Eight bytes cover both pixels, each checked against the expected byte for its place in
        // the pixel.
        for (std::uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(c.expected[i % 4], text.GetData()[i]) << i;
    }
    Image empty;
    // Tinting an empty image leaves it empty.
    WallpaperTextItem::Tint(empty, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(empty.IsEmpty());
}
