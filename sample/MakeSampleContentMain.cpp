// make_sample_content <folder> [font face]: writes the sample game content
// into folder (the game's install folder).

#include <cstdio>
#include <exception>
#include <string>

#include "sample/SampleContent.h"
#include "tests/support/fonts/FontMaker.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "Usage: make_sample_content <folder> [font face]\n");
        return 1;
    }
    try
    {
        SampleContent::WriteSampleContent(argv[1],
                                          argc == 3 ? argv[2] : TestSupport::kDefaultFontFace);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "make_sample_content: %s\n", error.what());
        return 1;
    }
    return 0;
}
