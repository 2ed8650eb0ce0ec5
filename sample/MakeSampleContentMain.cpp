// make_sample_content [--skip-menus] <folder> [font face]: writes the sample
// game content into folder (the game's install folder); --skip-menus starts
// the game at the menu, without logos.

#include <cstdio>
#include <exception>
#include <string>

#include "sample/SampleContent.h"
#include "tests/support/fonts/FontMaker.h"

int main(int argc, char** argv)
{
    const bool skipMenus = argc > 1 && std::string(argv[1]) == "--skip-menus";
    const int first = skipMenus ? 2 : 1;
    if (argc - first < 1 || argc - first > 2)
    {
        std::fprintf(stderr, "Usage: make_sample_content [--skip-menus] <folder> [font face]\n");
        return 1;
    }
    try
    {
        SampleContent::WriteSampleContent(
            argv[first], argc - first == 2 ? argv[first + 1] : TestSupport::kDefaultFontFace,
            skipMenus);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "make_sample_content: %s\n", error.what());
        return 1;
    }
    return 0;
}
