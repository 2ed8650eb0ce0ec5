// make_font <ttf> <pixels> <folder> [--version N] [--frames]
// Writes a font folder (font.fnt, font.png, font.xml, font.srf) from a
// TrueType face for the demo and for content.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "tests/support/fonts/FontMaker.h"

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: make_font <ttf> <pixels> <folder> [--version N] [--frames]\n";
        return 2;
    }
    TestSupport::FontMakerOptions options;
    options.face = argv[1];
    try
    {
        options.pixels = static_cast<std::uint32_t>(std::stoul(argv[2]));
        for (int i = 4; i < argc; ++i)
        {
            const std::string argument = argv[i];
            if (argument == "--frames")
                options.framePerGlyph = true;
            else if (argument == "--version" && i + 1 < argc)
                options.version = static_cast<std::uint32_t>(std::stoul(argv[++i]));
            else
                throw std::runtime_error("unknown argument " + argument);
        }
        const std::string folder = argv[3];
        const TestSupport::MadeFont font = TestSupport::MakeFont(options);
        TestSupport::WriteFontFolder(font, folder, TestSupport::FontTextureName(folder));
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_font: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
