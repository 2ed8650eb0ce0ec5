/*
 * Tests ContentTemplate, which reads a template file when it is constructed and fills it. Fill
 * replaces "${name}" placeholders from Values and repeats a "${#name}...${/name}" section once per
 * row of Sections, using that row's values. Each case writes its text to a temporary file, fills
 * it, and compares the output. Failing cases instead check that the runtime_error message starts
 * with the file path and ": " and names the placeholder at fault.
 */
#include "sample/ContentTemplate.h"

#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace
{

using SampleContent::ContentTemplate;

// A template's text and what it is filled with; the text filled, or the
// placeholder a failure names.
struct TemplateCase
{
    const char* text;
    ContentTemplate::Values values;
    ContentTemplate::Sections sections;
    const char* result;
};

TEST(ContentTemplate, FillsPlaceholdersAndRepeatsSections)
{
    // A lone '$' or '{x}' is not a placeholder and passes through unchanged. A placeholder used
    // twice is filled twice. Row values (name, group) work beside ordinary ones (end). An empty
    // row list drops the section body, so "[${#rows}x${/rows}]" gives "[]".
    const TemplateCase cases[] = {
        // A script without placeholders comes out as it is.
        {"local t = {}\nprint('$', '{x}')\n", {}, {}, "local t = {}\nprint('$', '{x}')\n"},
        {"<a position=\"${a.position}\" size=\"${a.size}\"/><b at=\"${a.position}\"/>",
         {{"a.position", "1 2"}, {"a.size", "3 4"}},
         {},
         "<a position=\"1 2\" size=\"3 4\"/><b at=\"1 2\"/>"},
        {"<items>\n${#items}  <${name} group=\"${group}\"/>\n${/items}</items>${end}",
         {{"end", "\n"}},
         {{"items",
           {{{"name", "coin"}, {"group", "coins"}}, {{"name", "bell"}, {"group", "bell"}}}}},
         "<items>\n  <coin group=\"coins\"/>\n  <bell group=\"bell\"/>\n</items>\n"},
        {"[${#rows}x${/rows}]", {}, {{"rows", {}}}, "[]"},
    };
    TestSupport::TempDir folder;
    for (const TemplateCase& test : cases)
    {
        SCOPED_TRACE(test.text);
        // The constructor reads the file, so each case's text is written under the same name just
        // before construction.
        const ContentTemplate content(folder.WriteFile("scene.xml.in", test.text));
        EXPECT_EQ(test.result, content.Fill(test.values, test.sections));
    }
}

TEST(ContentTemplate, FailsNamingTheFileAndThePlaceholder)
{
    // In order, the failing cases are: a value the text needs is missing; a given value is never
    // used; a row lacks name; a row's group is unused; a section in the text is not given; a given
    // section is not in the text; a section is unclosed; a close has no open; a nested section is
    // not provided; a "${" is unterminated.
    const TemplateCase cases[] = {
        {"<a position=\"${a.position}\"/>", {{"a.size", "1 1"}}, {}, "${a.position}"},
        {"<a position=\"${a.position}\"/>",
         {{"a.position", "0 0"}, {"b.position", "1 1"}},
         {},
         "${b.position}"},
        {"${#rows}<${name}/>${/rows}", {}, {{"rows", {{{"group", "coins"}}}}}, "${name}"},
        {"${#rows}<${name}/>${/rows}",
         {},
         {{"rows", {{{"name", "coin"}, {"group", "coins"}}}}},
         "${group}"},
        {"${#rows}x${/rows}", {}, {}, "${#rows}"},
        {"x", {}, {{"rows", {}}}, "${#rows}"},
        {"${#rows}x", {}, {{"rows", {}}}, "${/rows}"},
        {"x${/rows}", {}, {}, "${/rows}"},
        {"${#rows}${#cells}${/cells}${/rows}", {}, {{"rows", {{}}}}, "${#cells}"},
        {"<a position=\"${a.position", {{"a.position", "0 0"}}, {}, "${"},
    };
    TestSupport::TempDir folder;
    // Writing the file once gives the path string that every error message must begin with.
    const std::string file = folder.WriteFile("yard/yard.xml.in", "").string();
    for (const TemplateCase& test : cases)
    {
        SCOPED_TRACE(test.text);
        folder.WriteFile("yard/yard.xml.in", test.text);
        try
        {
            // Reaching the next line means Fill returned instead of throwing, which counts as a
            // failure.
            ContentTemplate(file).Fill(test.values, test.sections);
            ADD_FAILURE() << "filled";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_THAT(error.what(), ::testing::StartsWith(file + ": "));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(test.result));
        }
    }
}

TEST(ContentTemplate, MissingFileThrows)
{
    TestSupport::TempDir folder;
    // Construction alone throws here, before Fill is ever called.
    EXPECT_THROW(ContentTemplate(folder.Path() / "absent.xml.in"), std::runtime_error);
}

} // namespace
