/*
 * Writes guide.xml text and guide screenshots for the strategy guide tests. GuideXml joins
 * chapters, pages, img and li elements into indented text without escaping. NumberedGuide fills
 * that structure with predictable titles, lines and picture names. GuideScreenshot paints a 1024 x
 * 512 RGBA texture in two colours, and WriteGuideScreenshot saves it as a PNG after creating its
 * folders.
 */
#include "tests/support/GuideFiles.h"

#include <fstream>
#include <stdexcept>

namespace TestSupport
{

std::string GuideXml(const std::vector<GuideChapterXml>& chapters, const std::string& rootName)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + rootName + ">\n";
    for (const GuideChapterXml& chapter : chapters)
    {
        xml += "  <chapter>\n";
        if (chapter.title.has_value())
            xml += "    <h2>" + *chapter.title + "</h2>\n";
        for (const GuidePageXml& page : chapter.pages)
        {
            xml += "    <page>\n";
            for (const std::optional<std::string>& picture : page.pictures)
                xml += picture.has_value() ? "      <img src=\"" + *picture + "\"/>\n"
                                           : std::string("      <img alt=\"screenshot\"/>\n");
            xml += "      <ul>\n";
            for (const std::string& line : page.lines)
                xml += "        <li>" + line + "</li>\n";
            xml += "      </ul>\n    </page>\n";
        }
        xml += "  </chapter>\n";
    }
    return xml + "</" + rootName + ">\n";
}

std::vector<GuideChapterXml> NumberedGuide(std::size_t chapters, std::size_t pagesEach,
                                           std::size_t picturesEach)
{
    std::vector<GuideChapterXml> guide;
    // number counts pages across all chapters: with 2 pages each, chapter 2 holds pages 3 and 4.
    std::size_t number = 0;
    for (std::size_t c = 0; c < chapters; ++c)
    {
        GuideChapterXml& chapter = guide.emplace_back();
        chapter.title = "Chapter " + std::to_string(c + 1);
        for (std::size_t p = 0; p < pagesEach; ++p)
        {
            const std::string n = std::to_string(++number);
            GuidePageXml& page = chapter.pages.emplace_back();
            page.lines = {"Page " + n, "Line " + n};
            for (std::size_t k = 0; k < picturesEach; ++k)
                page.pictures.push_back("shot_" + n + "_" + std::to_string(k) + ".png");
        }
    }
    return guide;
}

Picture GuideScreenshot(Rgb picture, Rgb outside)
{
    Picture texture;
    texture.width = 1024;
    texture.height = 512;
    // Four bytes per pixel, 1024 * 512 * 4 = 2097152 bytes, sized before At writes into it.
    texture.rgba.resize(std::size_t(1024) * 512 * 4);
    for (std::uint32_t y = 0; y < 512; ++y)
    {
        for (std::uint32_t x = 0; x < 1024; ++x)
        {
            // Rows run top down: the picture is the lowest 480.
            const bool inside = x < 640 && y >= 32;
            const Rgb colour = inside ? picture : outside;
            std::uint8_t* pixel = texture.At(x, y);
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = 255;
        }
    }
    return texture;
}

void WriteGuideScreenshot(const std::filesystem::path& file, Rgb picture, Rgb outside)
{
    std::filesystem::create_directories(file.parent_path());
    // 2 is the value of PNG_COLOR_TYPE_RGB, so the file is written as RGB.
    const Bytes bytes = MakePng(GuideScreenshot(picture, outside), 2);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream bad and becomes an exception here instead of a
    // missing file later.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace TestSupport
