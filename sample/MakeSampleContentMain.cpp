// make_sample_content [--skip-menus] [--test-world] [--pack] <folder> [font face]:
// writes the sample game content into folder (the game's install folder);
// --skip-menus starts the game at the menu, without logos; --test-world adds
// the places the engine's tests visit; --pack packs the data. The
// content is checked before it replaces the folder's: a miss writes nothing.
// make_sample_content --saver-pack <file> [font face]: writes the screen
// saver's pack with its trailer into file, to be appended to the saver.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sample/ContentLint.h"
#include "sample/ContentPack.h"
#include "sample/ContentStage.h"
#include "sample/SampleContent.h"
#include "sample/SampleEffects.h"
#include "sample/SaverPack.h"
#include "tests/support/fonts/FontMaker.h"

namespace
{

// The loose files are made in a work folder beside the output and removed.
int WriteSaverPack(const std::filesystem::path& output, const std::string& fontFace)
{
    const std::filesystem::path work = output.string() + ".content";
    std::filesystem::remove_all(work);
    const std::string tail = SampleContent::MakeSaverPackTail(work, fontFace);
    std::filesystem::remove_all(work);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "make_sample_content: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

// The content into a stage, checked, then put in place.
int WriteContent(const std::filesystem::path& folder, const std::string& fontFace,
                 const SampleContent::ContentOptions& options, bool pack)
{
    SampleContent::ContentStage stage(folder);
    SampleContent::WriteSampleContent(stage.Path(), fontFace, options);
    SampleContent::WriteSampleEffects(stage.Path());
    const std::vector<SampleContent::ContentMiss> misses =
        SampleContent::ContentLint(stage.Path()).Check();
    for (const SampleContent::ContentMiss& miss : misses)
        std::fprintf(stderr, "make_sample_content: %s\n",
                     SampleContent::ContentLint::Describe(miss).c_str());
    if (!misses.empty())
        return 1;
    if (pack)
        SampleContent::PackData(stage.Path());
    stage.Commit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && argc <= 4 && std::string(argv[1]) == "--saver-pack")
    {
        try
        {
            return WriteSaverPack(argv[2], argc == 4 ? argv[3] : TestSupport::kDefaultFontFace);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "make_sample_content: %s\n", error.what());
            return 1;
        }
    }
    SampleContent::ContentOptions options;
    bool pack = false;
    int first = 1;
    for (; first < argc; ++first)
    {
        const std::string option = argv[first];
        if (option == "--skip-menus")
            options.skipMenus = true;
        else if (option == "--test-world")
            options.testWorld = true;
        else if (option == "--pack")
            pack = true;
        else
            break;
    }
    if (argc - first < 1 || argc - first > 2)
    {
        std::fprintf(stderr,
                     "Usage: make_sample_content [--skip-menus] [--test-world] [--pack] <folder> "
                     "[font face]\n"
                     "       make_sample_content --saver-pack <file> [font face]\n");
        return 1;
    }
    try
    {
        return WriteContent(argv[first],
                            argc - first == 2 ? argv[first + 1] : TestSupport::kDefaultFontFace,
                            options, pack);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "make_sample_content: %s\n", error.what());
        return 1;
    }
}
