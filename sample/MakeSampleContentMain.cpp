// make_sample_content: writes the sample game's content or the screen
// saver's pack (kUsage below lists the options).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sample/ContentLint.h"
#include "sample/ContentPack.h"
#include "sample/ContentStage.h"
#include "sample/SampleContent.h"
#include "sample/SampleEffects.h"
#include "sample/SaverPack.h"
#include "tests/support/ToolArguments.h"
#include "tests/support/fonts/FontMaker.h"

namespace
{

// main passes this text to ToolArguments.
const char* const kUsage =
    "Usage: make_sample_content [--skip-menus] [--test-world] [--pack] <folder> [font face]\n"
    "       make_sample_content --saver-pack <file> [font face]\n"
    "Writes the sample game's content into folder, checked before it replaces\n"
    "the folder's (a miss writes nothing), or the screen saver's pack into file.\n"
    "  --skip-menus  start the game at the menu, without logos, with a player\n"
    "  --test-world  add the places the engine's tests, demo and benchmarks visit\n"
    "  --pack        pack the data into data/pack0.pak\n"
    "  --saver-pack  write the saver's pack with its trailer, to append to the saver\n"
    "  -h, --help    show this text\n";

// The loose files are made in a work folder beside the output and removed.
int WriteSaverPack(const std::filesystem::path& output, const std::string& fontFace)
{
    // The work folder is the output path with ".content" added: "saver.pak" gives
    // "saver.pak.content". Anything an earlier run left there is cleared first.
    const std::filesystem::path work = output.string() + ".content";
    std::filesystem::remove_all(work);
    // The loose files are written under work and the tail comes back in memory, so the work folder
    // can be deleted before the output is written.
    const std::string tail = SampleContent::MakeSaverPackTail(work, fontFace);
    std::filesystem::remove_all(work);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    out.close();
    // close flushes the bytes first, so a failed open, write or flush all show up in this one
    // check.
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
    // The stage's destructor removes it on any early return or exception before Commit.
    SampleContent::ContentStage stage(folder);
    SampleContent::WriteSampleContent(stage.Path(), fontFace, options);
    SampleContent::WriteSampleEffects(stage.Path());
    const std::vector<SampleContent::ContentMiss> misses =
        SampleContent::ContentLint(stage.Path()).Check();
    for (const SampleContent::ContentMiss& miss : misses)
        std::fprintf(stderr, "make_sample_content: %s\n",
                     SampleContent::ContentLint::Describe(miss).c_str());
    // Any miss returns before Commit, so the folder keeps its previous content.
    if (!misses.empty())
        return 1;
    // Packing comes after the lint and before Commit, so the manifest that Commit writes lists the
    // pack, not the loose data files.
    if (pack)
        SampleContent::PackData(stage.Path());
    stage.Commit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    SampleContent::ContentOptions options;
    bool pack = false;
    std::string saverPack;
    bool saverPackGiven = false;
    TestSupport::ToolArguments arguments("make_sample_content", kUsage);
    arguments.Flag("--skip-menus", options.skipMenus);
    arguments.Flag("--test-world", options.testWorld);
    arguments.Flag("--pack", pack);
    arguments.Value("--saver-pack", saverPack, &saverPackGiven);
    // A status from Parse ends the run with that status.
    if (const std::optional<int> status = arguments.Parse(argc, argv, 0, 2))
        return *status;
    const std::vector<std::string>& operands = arguments.Operands();
    // WriteSaverPack takes none of the content options, so giving them with --saver-pack is
    // refused.
    if (saverPackGiven && (options.skipMenus || options.testWorld || pack))
        return arguments.Fail("--saver-pack takes no other option");
    if (saverPackGiven && operands.size() > 1)
        return arguments.Fail("unexpected argument " + operands[1]);
    if (!saverPackGiven && operands.empty())
        return arguments.Fail("no folder given");
    // The saver pack has no folder operand, so its font face is the first operand. For content it
    // is the second: "out Serif" gives folder "out" and face "Serif".
    const std::size_t faceIndex = saverPackGiven ? 0 : 1;
    const std::string fontFace =
        operands.size() > faceIndex ? operands[faceIndex] : TestSupport::kDefaultFontFace;
    // Any exception from writing, checking or committing becomes one message and status 1. For
    // content, the stage's destructor has removed the stage by the time the handler runs.
    try
    {
        if (saverPackGiven)
            return WriteSaverPack(saverPack, fontFace);
        return WriteContent(operands[0], fontFace, options, pack);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "make_sample_content: %s\n", error.what());
        return 1;
    }
}
