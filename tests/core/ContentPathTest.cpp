/*
 * Checks how CheckContentPath turns a path below the data folder into its canonical form, and how
 * IsSafeFileName and CheckFileName judge a single file name. The canonical form uses backslashes,
 * drops empty and . components, and resolves .. against earlier ones, and the narrow and wide
 * overloads must agree. A refused path throws a FileError whose text quotes the path and gives one
 * reason: it leaves the data folder, it is absolute, it names a drive, or it holds a NUL.
 */
#include "engine/core/ContentPath.h"

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "tests/support/ScopedServices.h"

using namespace ZephraEngine;

TEST(ContentPath, CanonicalFormStaysUnderTheBase)
{
    struct Case
    {
        std::string path;
        std::string canonical;
    };
    // One leading backslash is kept as it is. Components of three dots, or dots mixed with other
    // text, are ordinary names, and a colon after the first component is allowed.
    const Case cases[] = {
        {"data\\scenes\\alley.xml", "data\\scenes\\alley.xml"},
        {"\\lib.xml", "\\lib.xml"},
        {"data/scenes/alley.xml", "data\\scenes\\alley.xml"},
        {"data\\scenes\\\\f", "data\\scenes\\f"},
        {"data//scenes\\/f", "data\\scenes\\f"},
        {"a\\..\\b", "b"},
        {"a/b/../../c", "c"},
        {"\\a\\..\\b", "\\b"},
        {".\\a\\.\\b\\", "a\\b"},
        {"a\\..", ""},
        {"", ""},
        {"\\", "\\"},
        {"...\\..x\\x..", "...\\..x\\x.."},
        {"data\\x:y", "data\\x:y"},
        {"\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0\\m",
         "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0\\m"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.canonical, CheckContentPath(c.path));
        EXPECT_EQ(NarrowToWide(c.canonical), CheckContentPath(NarrowToWide(c.path)))
            << "the wide form folds the same way";
    }
}

TEST(ContentPath, PathsOutsideTheBaseAreRefusedByName)
{
    struct Case
    {
        std::string path;
        std::wstring message;
    };
    const std::wstring leaves = L"it leaves the data folder";
    // Two leading separators of either kind read as absolute, and a one-letter first component
    // ending in a colon names a drive, even after a leading backslash. An empty component is not a
    // level, so a\\..\..\x leaves the folder, and in the last path the NUL is the reason given
    // even though the path also leaves.
    const Case cases[] = {
        {"..\\x", leaves},
        {"a\\..\\..\\x", leaves},
        {"\\..\\x", leaves},
        {"a/../../x", leaves},
        {"a\\\\..\\..\\x", leaves},
        {"..", leaves},
        {"\\\\host\\x", L"it is absolute"},
        {"\\/x", L"it is absolute"},
        {"//x", L"it is absolute"},
        {"/etc/passwd", L"it is absolute"},
        {"C:\\x", L"it names a drive"},
        {"c:x", L"it names a drive"},
        {"a:b\\c", L"it names a drive"},
        {"\\C:\\x", L"it names a drive"},
        {std::string("a\0\\..\\..\\x", 10), L"it holds a NUL character"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The expected text shows each NUL as ?, matching how the message prints the path.
        std::wstring shown(c.path.begin(), c.path.end());
        for (wchar_t& character : shown)
        {
            if (character == L'\0')
                character = L'?';
        }
        const std::wstring expected = L"Refused path '" + shown + L"': " + c.message;
        try
        {
            CheckContentPath(c.path);
            ADD_FAILURE() << "narrow form accepted";
        }
        catch (const FileError& error)
        {
            EXPECT_EQ(expected, error.GetMessageText());
        }
        try
        {
            CheckContentPath(std::wstring(c.path.begin(), c.path.end()));
            ADD_FAILURE() << "wide form accepted";
        }
        catch (const FileError& error)
        {
            EXPECT_EQ(expected, error.GetMessageText());
        }
    }
}

TEST(ContentPath, WideCharactersNoNativeNameHoldsAreRefused)
{
    // Dropped by the conversion to a native name, they would leave "..".
    for (const std::wstring& path : {std::wstring(L".\xD800.\\x"), std::wstring(L"a\xDFFF"),
                                     std::wstring(1, static_cast<wchar_t>(0x110000))})
    {
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_THROW(CheckContentPath(path), FileError);
        // The same characters also make a file name unsafe.
        EXPECT_FALSE(IsSafeFileName(path));
    }
}

TEST(ContentPath, FileNamesAreOneSafeComponent)
{
    struct Case
    {
        std::wstring name;
        bool safe;
    };
    // A name starting with a dot is allowed, but . and .., any .. inside, separators, a colon, a
    // tab, a NUL and the control characters 0x7F and 0x85 are not.
    const Case cases[] = {
        {L"Player 1", true},
        {L"\u0418\u0433\u0440\u043E\u043A", true},
        {L"a.b.sav", true},
        {L".hidden", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"a..b", false},
        {L"a\\b", false},
        {L"a/b", false},
        {L"c:", false},
        {L"a\tb", false},
        {std::wstring(L"a\0b", 3), false},
        {L"a\x7F", false},
        {L"a\x85", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(c.safe, IsSafeFileName(c.name));
    }

    TestSupport::ScopedLog log;
    // CheckFileName returns the verdict, logging nothing for a good name and logging the refused
    // name for a bad one.
    EXPECT_TRUE(CheckFileName(L"Player 1"));
    EXPECT_EQ(0u, log.Log().GetFrameMessages().size());
    EXPECT_FALSE(CheckFileName(L"..\\..\\x"));
    EXPECT_TRUE(log.Contains(L"Refused file name '..\\..\\x'"));
}
