#pragma once

// The strategy guide's files: guide.xml built from chapters of pages, and
// screenshots as the guide stores them, a 640 x 480 picture in the lower
// left of a 1024 x 512 texture with a colour of its own around it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"

namespace TestSupport
{

struct GuidePageXml
{
    // "src" values; nullopt writes an "img" without "src" (another attribute).
    std::vector<std::optional<std::string>> pictures;
    std::vector<std::string> lines;
};

struct GuideChapterXml
{
    // nullopt: no "h2".
    std::optional<std::string> title;
    std::vector<GuidePageXml> pages;
};

struct Rgb
{
    std::uint8_t red, green, blue;
};

// guide.xml text, written as given (no escaping); rootName other than
// "guide" for a file without one.
std::string GuideXml(const std::vector<GuideChapterXml>& chapters,
                     const std::string& rootName = "guide");
// Chapters "Chapter 1", "Chapter 2", ... of pagesEach pages; page n (from 1)
// has the lines "Page n" and "Line n", and the pictures "shot_n_<k>.png" for
// k below picturesEach.
std::vector<GuideChapterXml> NumberedGuide(std::size_t chapters, std::size_t pagesEach,
                                           std::size_t picturesEach);

// A 1024 x 512 screenshot texture: the lower-left 640 x 480 is picture,
// the rest outside.
Picture GuideScreenshot(Rgb picture, Rgb outside);
// Writes it as a PNG.
void WriteGuideScreenshot(const std::filesystem::path& file, Rgb picture, Rgb outside);

} // namespace TestSupport
