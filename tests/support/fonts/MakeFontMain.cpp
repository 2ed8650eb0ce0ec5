// make_font: writes a font folder (font.fnt, font.png, font.xml, font.srf)
// from a TrueType face for the demo and for content.

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "tests/support/ToolArguments.h"
#include "tests/support/fonts/FontMaker.h"

namespace
{

// Ends in a newline as ToolArguments expects. It is printed on stdout by --help and on stderr
// after each error line.
const char* const kUsage = "Usage: make_font [--version N] [--frames] <ttf> <pixels> <folder>\n"
                           "Writes a font folder made from the TrueType face ttf.\n"
                           "  --version N  the font file's version\n"
                           "  --frames     one frame per glyph\n"
                           "  -h, --help   show this text\n";

} // namespace

int main(int argc, char** argv)
{
    TestSupport::FontMakerOptions options;
    std::string version;
    bool versionGiven = false;
    TestSupport::ToolArguments arguments("make_font", kUsage);
    arguments.Flag("--frames", options.framePerGlyph);
    arguments.Value("--version", version, &versionGiven);
    // Requires exactly three operands, in order: face, pixels, folder. A status from Parse (0 for
    // help, 2 for errors) ends the tool.
    if (const std::optional<int> status = arguments.Parse(argc, argv, 3, 3))
        return *status;
    const std::string& pixels = arguments.Operands()[1];
    // Accepts 1 to 1024 here, but MakeFont throws above 512, which ends the tool with status 1
    // below.
    const std::optional<std::uint64_t> size = TestSupport::ToolArguments::Number(pixels, 1, 1024);
    if (!size)
        return arguments.Fail("pixels must be 1 to 1024, not \"" + pixels + "\"");
    options.pixels = static_cast<std::uint32_t>(*size);
    // Without --version, the option's default of 301 stays. Any 32-bit value is accepted here.
    if (versionGiven)
    {
        const std::optional<std::uint64_t> number =
            TestSupport::ToolArguments::Number(version, 0, 0xFFFFFFFFu);
        if (!number)
            return arguments.Fail("--version needs a number, not \"" + version + "\"");
        options.version = static_cast<std::uint32_t>(*number);
    }
    options.face = arguments.Operands()[0];
    const std::string& folder = arguments.Operands()[2];
    try
    {
        const TestSupport::MadeFont font = TestSupport::MakeFont(options);
        // The texture name is derived from the folder path, from its "data" component on.
        TestSupport::WriteFontFolder(font, folder, TestSupport::FontTextureName(folder));
    }
    catch (const std::exception& error)
    {
        // FreeType and file failures end with status 1, apart from the status 2 used for argument
        // errors.
        std::cerr << "make_font: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
