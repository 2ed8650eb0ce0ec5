/*
 * Checks that ScoreManager reads its catalogue and popup settings from data/score_system when it
 * is built, and how it treats bad input. The fixture writes score.xml and score_settings.xml into
 * a temporary engine folder, drops the file system's path cache and builds a fresh manager, so
 * each read sees the files just written. AbortOf turns the engine's FatalError into its message
 * text so tests can compare it. Member order matters: the folder is made before the file manager
 * that points at it.
 */
#include "game/logic/ScoreManager.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/logic/ScoreXml.h"

using namespace TestSupport;
using TheGame::ScoreEntry;
using TheGame::ScoreManager;

namespace
{

class ScoreManagerTest : public ::testing::Test
{
protected:
    // m_files is built from m_folder's engine path in the initializer list; this works only
    // because m_folder is declared, and so constructed, before m_files.
    ScoreManagerTest() : m_files(m_folder.EnginePath(), false) {}

    // Writes the files (a null one stays away) and reads them.
    std::unique_ptr<ScoreManager> Read(const char* score, const char* settings)
    {
        // Only non-null texts are written; a file left by an earlier Read in the same test stays
        // on disk, which is why the failure test removes files itself.
        for (const auto& [name, text] :
             {std::pair{"score.xml", score}, {"score_settings.xml", settings}})
        {
            if (text != nullptr)
                m_folder.WriteFile(std::string("data/score_system/") + name, text);
        }
        // The files were just written under paths the file system may have cached as absent or
        // old; invalidating makes the constructor see the new contents.
        compat::InvalidatePathCache();
        // Empties the captured frame messages before the constructor runs, so what Logged finds
        // comes from this load.
        m_log.Log().ClearFrameMessages();
        // ScoreManager reads both files in its constructor, so building one is the load, and a
        // fatal error escapes from here.
        return std::make_unique<ScoreManager>();
    }

    std::wstring AbortOf(const char* score, const char* settings)
    {
        try
        {
            Read(score, settings);
        }
        catch (const ZephraEngine::FatalError& error)
        {
            return error.GetMessageText();
        }
        // A fixed text instead of an empty one, so a load that does not abort shows up plainly in
        // the failed comparison.
        return L"(no abort)";
    }

    bool Logged(const std::wstring& text) const { return m_log.Contains(text); }

    TempDir m_folder;
    ScopedLog m_log;
    ScopedFileManager m_files;
};

} // namespace

TEST_F(ScoreManagerTest, CatalogueEntriesAsTheFileGivesThem)
{
    const std::string settings = ScoreSettingsXml();
    std::unique_ptr<ScoreManager> score = Read(ScoreXml().c_str(), settings.c_str());
    struct Case
    {
        const char* name;
        bool isPlate;
        std::uint32_t points;
        const char* icon;
        bool addScore;
    };
    // A number that is no count of points would wrap the total: it gives 0.
    const Case cases[] = {
        {"nothing", false, 0, "", true}, {"gold", true, 300, "gold_icon", true},
        {"x", false, 10, "", true},      {"p", true, 20, "y", true},
        {"minus", false, 0, "", true},   {"huge", false, 0, "", true},
        {"letters", false, 0, "", true}, {"empty", false, 0, "", true},
        {"twice", false, 7, "", true},   {"free", false, 40, "", false},
    };
    // Comparing the entry count with the ten cases means an entry the table does not expect fails
    // the test even when every listed one matches.
    EXPECT_EQ(std::size(cases), score->GetEntries().size());
    for (const Case& expected : cases)
    {
        SCOPED_TRACE(expected.name);
        // GetEntry aborts on an unknown name, so a missing entry ends this test with FatalError
        // rather than a failed field check.
        const ScoreEntry& entry = score->GetEntry(expected.name);
        EXPECT_EQ(expected.isPlate, entry.isPlate);
        EXPECT_EQ(expected.points, entry.points);
        EXPECT_EQ(expected.icon, entry.iconName);
        EXPECT_EQ(expected.addScore, entry.addScore);
    }
    EXPECT_TRUE(Logged(L"ScoreManager: score.xml item 'nothing' has no points; 0 is used"));
    // '4294967296' is one past the largest 32-bit unsigned value, so it is logged and read as 0
    // like the negative, non-numeric and empty texts.
    for (const wchar_t* text : {L"'-5' of item 'minus'", L"'4294967296' of item 'huge'",
                                L"'abc' of item 'letters'", L"'' of item 'empty'"})
        EXPECT_TRUE(Logged(std::wstring(L"ScoreManager: points ") + text +
                           L" are no number of points; 0 is used"))
            << text;
    EXPECT_FLOAT_EQ(20.0f, score->GetPopupDisplacement().x);
    EXPECT_FLOAT_EQ(-30.0f, score->GetPopupDisplacement().y);
    // A freshly built manager has given no bonus yet.
    EXPECT_TRUE(score->GetGivenBonusIds().empty());
}

TEST_F(ScoreManagerTest, SettingsTakeTheLastDisplacementAndIgnoreOtherElements)
{
    struct Case
    {
        const char* settings;
        float x;
        float y;
    };
    // Only the last popup_displacement counts: its single number 5 gives x 5 and y 0. No such
    // element, or an empty file, gives 0 and 0 without abort, and a third number is ignored.
    const Case cases[] = {
        {"<settings><popup_displacement value=\"1 2\"/><other value=\"9 9\"/>"
         "<popup_displacement value=\"5\"/></settings>",
         5.0f, 0.0f},
        {"<settings><other/></settings>", 0.0f, 0.0f},
        {"", 0.0f, 0.0f},
        {"<settings><popup_displacement value=\"-4.5 8 3\"/></settings>", -4.5f, 8.0f},
    };
    for (const Case& expected : cases)
    {
        SCOPED_TRACE(expected.settings);
        // An empty catalogue element, so only the settings vary between cases.
        std::unique_ptr<ScoreManager> score = Read("<score/>", expected.settings);
        EXPECT_FLOAT_EQ(expected.x, score->GetPopupDisplacement().x);
        EXPECT_FLOAT_EQ(expected.y, score->GetPopupDisplacement().y);
    }
}

TEST_F(ScoreManagerTest, MissingBrokenOrIncompleteFilesEndTheProgram)
{
    const std::string settings = ScoreSettingsXml();
    const std::wstring noValue = L"ScoreManager:LoadSettings(): score_settings.xml : "
                                 L"'popup_displacement' node has no 'value' attribute";
    // A popup_displacement without a value attribute is fatal, with exactly this text.
    EXPECT_EQ(noValue, AbortOf("<score/>", "<s><popup_displacement/></s>"));
    // Each file's own error message.
    EXPECT_NE(std::wstring::npos, AbortOf("<score><bonus", settings.c_str()).find(L"score.xml"));
    // Read never deletes, so the files written by earlier calls are removed here to make a null
    // argument mean a missing file.
    std::filesystem::remove(m_folder.Path() / "data/score_system/score.xml");
    EXPECT_NE(std::wstring::npos, AbortOf(nullptr, settings.c_str()).find(L"score.xml"));
    std::filesystem::remove(m_folder.Path() / "data/score_system/score_settings.xml");
    EXPECT_NE(std::wstring::npos, AbortOf("<score/>", nullptr).find(L"score_settings.xml"));

    // An empty catalogue has no entries: the first look-up is fatal.
    std::unique_ptr<ScoreManager> score = Read("", settings.c_str());
    // An empty score.xml, unlike a truncated one, loads without abort and gives no entries.
    EXPECT_TRUE(score->GetEntries().empty());
    // GetEntry on an unknown name throws FatalError rather than returning a default entry.
    try
    {
        score->GetEntry("gold");
        ADD_FAILURE() << "no abort";
    }
    catch (const ZephraEngine::FatalError& error)
    {
        EXPECT_EQ(L"ScoreManager:: score.xml does not contain item: gold", error.GetMessageText());
    }
}

TEST_F(ScoreManagerTest, ChangeRequestsApplyTheirNonEmptyTexts)
{
    const std::string settings = ScoreSettingsXml();
    std::unique_ptr<ScoreManager> score = Read(ScoreXml().c_str(), settings.c_str());
    struct Case
    {
        ScoreManager::ChangeRequest request;
        bool isPlate;
        std::uint32_t points;
        const char* icon;
        bool addScore;
    };
    // The requests run in order on one manager, so each row starts from what the row before left,
    // and an empty text keeps the current value. Type "bonus" clears isPlate and "plate" sets it,
    // while "Plate" clears it, so the match is case-sensitive; addScore "0" and "abc" clear the
    // flag and "2" sets it; points "-5" and "abc" become 0.
    const Case cases[] = {
        {{"gold", "", "", "", ""}, true, 300, "gold_icon", true},
        {{"gold", "12", "bonus", "new_icon", "0"}, false, 12, "new_icon", false},
        {{"gold", "", "plate", "", "2"}, true, 12, "new_icon", true},
        {{"gold", "-5", "", "", ""}, true, 0, "new_icon", true},
        {{"gold", "99", "", "", ""}, true, 99, "new_icon", true},
        {{"gold", "abc", "Plate", "", "abc"}, false, 0, "new_icon", false},
        // An unknown name is added as a plate of no points.
        {{"fresh", "", "", "", ""}, true, 0, "", true},
        {{"later", "5", "", "i", ""}, true, 5, "i", true},
    };
    for (const Case& expected : cases)
    {
        SCOPED_TRACE(expected.request.name + " " + expected.request.points);
        // ChangeEntry adds an unknown name, so the GetEntry after it never aborts here.
        score->ChangeEntry(expected.request);
        const ScoreEntry& entry = score->GetEntry(expected.request.name);
        EXPECT_EQ(expected.isPlate, entry.isPlate);
        EXPECT_EQ(expected.points, entry.points);
        EXPECT_EQ(expected.icon, entry.iconName);
        EXPECT_EQ(expected.addScore, entry.addScore);
    }
    EXPECT_TRUE(Logged(L"ScoreManager: points '-5' of item 'gold' are no number of points; 0 is "
                       L"used"));
}
