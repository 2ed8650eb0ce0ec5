/*
 * Tests for ProfileBase and ProfileManagerBase, run against real files in a temporary folder. They
 * check the bytes and file names of new profiles, which files Load sets aside as .corrupt, the
 * sort order, how the list file picks the current profile, and adding and deleting. They also
 * cover failed writes and saves cut short, with or without a journal. The fixture gives each test
 * a fresh folder and a captured log, and turns injected write failures off in TearDown. Expected
 * bytes come from the ProfileFiles helpers, and tests that check random digits first seed the
 * shared generator.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "tests/support/ProfileFiles.h"
#include "tests/support/SaveJournalWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

using namespace GameFramework;
using namespace TestSupport;
using ZephraEngine::FatalError;

namespace
{

// A profile writing only the base block, as the framework's own data.
class TestProfile : public ProfileBase
{
public:
    using ProfileBase::ProfileBase;
    void SaveScene() override {}
    void LoadScene() override {}
};

// Also writes a side file into its folder, as saved game states do.
class SideFileProfile : public TestProfile
{
public:
    using TestProfile::TestProfile;
    // The side file is written during WriteData, before the profile file is finished, so a save
    // that fails later shows whether folder files are rolled back too.
    void WriteData(ZephraEngine::FileBinary& stream) override
    {
        TestProfile::WriteData(stream);
        ZephraEngine::FileBinary side(GetProfileFolder() + L"\\side.ffs", true, 0, 0);
        side.WriteInt32(firstNumber);
        side.Close();
    }
};

class TestProfileManager : public ProfileManagerBase
{
public:
    using ProfileManagerBase::ProfileManagerBase;
    ProfileBase* CreateProfile(std::int32_t mode, const std::wstring& name) override
    {
        return new TestProfile(m_saveFolder, mode, name);
    }
};

class ProfileTest : public ::testing::Test
{
protected:
    // Turning injected failures off here stops a test that fails mid-way from leaving later tests
    // with broken writes.
    void TearDown() override { compat::SetWriteFailureAfter(-1); }

    std::filesystem::path Profiles() const { return m_folder.Path() / "profiles"; }
    void WriteProfile(const std::string& fileName, const std::string& bytes)
    {
        m_folder.WriteFile("profiles/" + fileName, bytes);
        // The file goes straight to disk, around the compat layer, so its cached lookups must be
        // dropped or Load may miss the file.
        compat::InvalidatePathCache();
    }
    // Each call builds a new manager, so it sees the folder as it is now, not what an earlier
    // manager held.
    std::unique_ptr<TestProfileManager> Load()
    {
        auto manager = std::make_unique<TestProfileManager>(m_folder.EnginePath());
        manager->Load();
        return manager;
    }
    // Each name is followed by ';', so two profiles give "bea;Cleo;" and none gives an empty
    // string.
    std::wstring Names(const ProfileManagerBase& manager) const
    {
        std::wstring names;
        for (const auto& profile : manager.GetProfiles())
            names += profile->GetName() + L";";
        return names;
    }

    TempDir m_folder;
    ScopedLog m_log;
};

// Every field except the name keeps the ProfileBlock default.
ProfileBlock Block(const std::u16string& name)
{
    ProfileBlock block;
    block.name = name;
    return block;
}

} // namespace

TEST_F(ProfileTest, AnnIsSavedAsTheSeventySixByteFileOfTheFormat)
{
    ZephraEngine::SetRandomSeed(77);
    auto manager = Load();
    // The leading and trailing spaces are trimmed, so the name kept is "Ann".
    ProfileBase* ann = manager->AddProfile(L"  Ann ");
    ASSERT_NE(nullptr, ann);
    EXPECT_EQ(L"Ann", ann->GetName());

    // The digits are the generator's, so the same seed gives the same name.
    ZephraEngine::SetRandomSeed(77);
    // The stem is padded with generator digits up to 16 characters: "ann_" is 4, so twelve digits
    // follow, drawn in the same order AddProfile drew them after the same seed.
    std::wstring expected = L"ann_";
    while (expected.size() < 16)
        expected += static_cast<wchar_t>(L'0' + ZephraEngine::RandomBelow(10));
    EXPECT_EQ(expected + L".upf", ann->GetFileName());

    const std::string bytes = ReadWholeFile(Profiles() / compat::WideToUtf8(ann->GetFileName()));
    EXPECT_EQ(76u, bytes.size());
    EXPECT_EQ(MakeProfileFile(Block(u"Ann")), bytes);
    // Adding never changes the current profile: the list still names none.
    EXPECT_EQ(nullptr, manager->GetCurrent());
    // The list file is still written, with an empty current name.
    EXPECT_EQ(MakeProfileListFile(u""), ReadWholeFile(m_folder.Path() / "profiles.pmf"));
}

TEST_F(ProfileTest, FileNamesKeepFifteenLettersAndNeverTakeAnExistingName)
{
    struct Case
    {
        std::wstring name;
        const char* pattern;
    };
    // Letters are lower-cased and everything else is dropped, digits included, so "42" leaves an
    // empty base. At most 15 letters are kept. A shorter base gets '_' and then digits up to 16
    // characters: "annlee_" plus 9 digits. A 15-letter base gets one digit with no '_'.
    const Case cases[] = {
        {L"Ann Lee", "annlee_[0-9]{9}\\.upf"},
        {L"Bob", "bob_[0-9]{12}\\.upf"},
        {L"bob?", "bob_[0-9]{12}\\.upf"},
        {L"Abcdefghijklmn", "abcdefghijklmn_[0-9]\\.upf"},
        {L"Abcdefghijklmno", "abcdefghijklmno[0-9]\\.upf"},
        {L"Anna-Lee Robertson-Smythe", "annaleerobertso[0-9]\\.upf"},
        {L"42", "_[0-9]{15}\\.upf"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(compat::WideToUtf8(test.name));
        TestProfile profile(m_folder.EnginePath(), ProfileBase::kModeCreate, test.name);
        EXPECT_TRUE(
            std::regex_match(compat::WideToUtf8(profile.GetFileName()), std::regex(test.pattern)));
    }

    // All ten one-digit names of a fifteen-letter base taken, as a file, a
    // set-aside copy or a folder: four more digits instead.
    for (int digit = 0; digit < 10; ++digit)
    {
        // digit % 3 spreads the kinds: 0, 3, 6 and 9 as profiles, 1, 4 and 7 as set-aside copies,
        // 2, 5 and 8 as folders.
        const std::string stem = "abcdefghijklmno" + std::to_string(digit);
        if (digit % 3 == 0)
            WriteProfile(stem + ".upf", "x");
        else if (digit % 3 == 1)
            WriteProfile(stem + ".upf.corrupt", "x");
        else
            std::filesystem::create_directories(Profiles() / stem);
    }
    // The folders were made without WriteProfile, so the cache is dropped here by hand.
    compat::InvalidatePathCache();
    TestProfile crowded(m_folder.EnginePath(), ProfileBase::kModeCreate, L"abcdefghijklmno");
    EXPECT_TRUE(std::regex_match(compat::WideToUtf8(crowded.GetFileName()),
                                 std::regex("abcdefghijklmno[0-9]{5}\\.upf")));
}

TEST_F(ProfileTest, LoadSetsDamagedFilesAsideAndKeepsTheRest)
{
    WriteProfile("good.upf", MakeProfileFile(Block(u"Cleo")));
    // A name in capitals is still loaded as a profile.
    WriteProfile("B.UPF", MakeProfileFile(Block(u"bea")));
    WriteProfile("sums.upf", MakeProfileFile(Block(u"Sum"), HeaderDamage::FlippedDataByte));
    WriteProfile("long.upf", MakeProfileFile(Block(u"Len"), HeaderDamage::LengthOffByOne));
    // The third argument sets the header number; the file is otherwise intact, and this value is
    // set aside like the damaged ones.
    WriteProfile("old.upf", MakeProfileFile(Block(u"Old"), HeaderDamage::None, 121));
    WriteProfile("unfinished.upf", MakeProfileFile(Block(u"Un"), HeaderDamage::Unfinished));
    // Only the first 20 bytes of the block are kept; the log check below shows the name still fits
    // in them.
    WriteProfile("short.upf", MakeHeaderFile("QJ5PF", 122,
                                             ProfileBlockBytes(Block(u"Cut")).substr(0, 20), true));
    // Strays: not profiles, never read, never touched.
    WriteProfile("x.upf.bak", MakeProfileFile(Block(u"Bak")));
    WriteProfile("a.upfold", MakeProfileFile(Block(u"Fold")));
    // A folder named after a damaged profile's stem; setting sums.upf aside must leave its
    // contents alone.
    m_folder.WriteFile("profiles/sums/state.bin", "saved state");

    auto manager = Load();
    // Only the two intact files load, sorted by their lower-cased names, so "bea" comes before
    // "Cleo".
    EXPECT_EQ(L"bea;Cleo;", Names(*manager));
    EXPECT_TRUE(manager->IsSomeCorrupted());
    for (const char* name : {"sums", "long", "old", "unfinished", "short"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(std::filesystem::exists(Profiles() / (std::string(name) + ".upf")));
        EXPECT_TRUE(std::filesystem::exists(Profiles() / (std::string(name) + ".upf.corrupt")));
    }
    EXPECT_EQ("saved state", ReadWholeFile(Profiles() / "sums" / "state.bin"));
    EXPECT_TRUE(std::filesystem::exists(Profiles() / "x.upf.bak"));
    EXPECT_TRUE(std::filesystem::exists(Profiles() / "a.upfold"));
    // Damage found before the name is read logs an empty name; after, the name.
    EXPECT_TRUE(m_log.Contains(L"Profile '' is corrupted: Unknown error"));
    EXPECT_TRUE(m_log.Contains(L"Profile 'Cut' is corrupted: Unknown error"));
    // No list file: a new one names the first profile.
    EXPECT_TRUE(manager->IsListUnreadable());
    EXPECT_EQ(L"bea", manager->GetCurrent()->GetName());
    EXPECT_EQ(MakeProfileListFile(u"bea"), ReadWholeFile(m_folder.Path() / "profiles.pmf"));

    // A file named in capitals is saved over itself.
    ProfileBase* bea = manager->FindProfile(L"BEA");
    ASSERT_NE(nullptr, bea);
    bea->firstNumber = 5;
    EXPECT_TRUE(bea->Save());
    ProfileBlock changed = Block(u"bea");
    changed.firstNumber = 5;
    EXPECT_EQ(MakeProfileFile(changed), ReadWholeFile(Profiles() / "B.UPF"));
    // The save goes to the existing B.UPF; on a case-sensitive disk a lower-case b.upf would be a
    // second file.
    EXPECT_FALSE(std::filesystem::exists(Profiles() / "b.upf"));
}

TEST_F(ProfileTest, SortingLowerCasesAndComparesUtf16Units)
{
    // U+1F600 is a surrogate pair (D83D DE00): before U+FFFD in UTF-16,
    // although its code point is higher.
    WriteProfile("a.upf", MakeProfileFile(Block(u"\uFFFD")));
    WriteProfile("b.upf", MakeProfileFile(Block(u"\U0001F600")));
    WriteProfile("c.upf", MakeProfileFile(Block(u"zed")));
    WriteProfile("d.upf", MakeProfileFile(Block(u"Amy")));
    WriteProfile("e.upf", MakeProfileFile(Block(u"bo")));
    auto manager = Load();
    // Lower-casing puts "Amy" first; after the three ASCII names come the surrogate pair and then
    // U+FFFD, per the comment above.
    EXPECT_EQ(std::wstring(L"Amy;bo;zed;\U0001F600;\uFFFD;"), Names(*manager));
}

// A list that is there but cannot be read is damage: one error line, the
// file set aside, and the profiles told corrupted; a missing one is a first
// start. Either way a new list names the first profile.
TEST_F(ProfileTest, ListFileChoosesTheCurrentProfile)
{
    struct Case
    {
        const char* label;
        bool writeList;
        std::u16string listed;
        std::int32_t version;
        // The file's first bytes kept; npos: all of it.
        std::size_t kept;
        const wchar_t* current;
        bool unreadable;
        bool damaged;
    };
    constexpr std::size_t kAll = std::string::npos;
    // A listed name matches without regard to case ("zoe" finds Zoe). A name that is missing or
    // empty falls back to Amy, who sorts first, without counting as damage. A wrong version or cut
    // file counts as both unreadable and damaged. A missing file is unreadable only.
    const Case cases[] = {
        {"named", true, u"zoe", 101, kAll, L"Zoe", false, false},
        {"gone", true, u"Nobody", 101, kAll, L"Amy", false, false},
        {"empty name", true, u"", 101, kAll, L"Amy", false, false},
        {"wrong version", true, u"Zoe", 100, kAll, L"Amy", true, true},
        {"cut in the name", true, u"Zoe", 101, 20, L"Amy", true, true},
        {"cut in the header", true, u"Zoe", 101, 3, L"Amy", true, true},
        {"empty file", true, u"Zoe", 101, 0, L"Amy", true, true},
        {"missing", false, u"", 101, kAll, L"Amy", true, false},
    };
    // The log lives in the fixture and is shared by every case, so the count is taken before and
    // after each Load and only the difference is checked.
    const auto errors = [this]
    {
        return std::count_if(
            m_log.Log().GetFrameMessages().begin(), m_log.Log().GetFrameMessages().end(),
            [](const ZephraEngine::LogMessage& message)
            {
                return message.level == ZephraEngine::MESSAGE_ERROR &&
                       message.text.find(L"The profile list is corrupted: ") != std::wstring::npos;
            });
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        // Each case gets its own folder, so no case sees another's list or set-aside file.
        TempDir folder;
        folder.WriteFile("profiles/1.upf", MakeProfileFile(Block(u"Zoe")));
        folder.WriteFile("profiles/2.upf", MakeProfileFile(Block(u"Amy")));
        const std::string list =
            MakeProfileListFile(test.listed, test.version).substr(0, test.kept);
        if (test.writeList)
            folder.WriteFile("profiles.pmf", list);
        compat::InvalidatePathCache();
        const auto before = errors();
        TestProfileManager manager(folder.EnginePath());
        manager.Load();
        ASSERT_NE(nullptr, manager.GetCurrent());
        EXPECT_EQ(test.current, manager.GetCurrent()->GetName());
        EXPECT_EQ(test.unreadable, manager.IsListUnreadable());
        EXPECT_EQ(test.damaged, manager.IsSomeCorrupted());
        EXPECT_EQ(test.damaged ? 1 : 0, errors() - before);
        if (test.damaged)
        {
            // The set-aside copy must hold exactly the bytes that were written, cut or not.
            EXPECT_EQ(list, ReadWholeFile(folder.Path() / "profiles.pmf.corrupt"));
        }
        else
        {
            EXPECT_FALSE(std::filesystem::exists(folder.Path() / "profiles.pmf.corrupt"));
        }
        if (test.unreadable)
        {
            EXPECT_EQ(MakeProfileListFile(u"Amy"), ReadWholeFile(folder.Path() / "profiles.pmf"));
        }
    }
}

TEST_F(ProfileTest, AddingFindsByLetterCaseAndDeletingMovesTheCurrentProfile)
{
    auto manager = Load();
    EXPECT_EQ(nullptr, manager->GetCurrent());
    ProfileBase* bob = manager->AddProfile(L"Bob");
    // Adding a name that differs only in case returns the existing profile and makes no second
    // file.
    EXPECT_EQ(bob, manager->AddProfile(L"BOB"));
    ProfileBase* amy = manager->AddProfile(L"Amy");
    // A nested subfolder inside Bob's profile folder, so DeleteProfile meets a profile folder that
    // is not empty.
    std::filesystem::create_directories(
        m_folder.Path() / "profiles" /
        std::filesystem::path(compat::WideToUtf8(bob->GetProfileFolder())).filename() / "deep");
    manager->SetCurrent(bob);
    manager->SaveList();

    const std::string bobFile = compat::WideToUtf8(bob->GetFileName());
    // Deleting the current profile, named in lower case, moves the current profile to the one left
    // and rewrites the list to name her.
    manager->DeleteProfile(L"bob");
    EXPECT_FALSE(std::filesystem::exists(Profiles() / bobFile));
    EXPECT_EQ(amy, manager->GetCurrent());
    EXPECT_EQ(MakeProfileListFile(u"Amy"), ReadWholeFile(m_folder.Path() / "profiles.pmf"));

    // Deleting the last profile leaves no current profile and a list naming none.
    manager->DeleteProfile(L"amy");
    EXPECT_EQ(nullptr, manager->GetCurrent());
    EXPECT_TRUE(manager->GetProfiles().empty());
    EXPECT_EQ(MakeProfileListFile(u""), ReadWholeFile(m_folder.Path() / "profiles.pmf"));
}

TEST_F(ProfileTest, DeletingRemovesOnlyARealProfileFolder)
{
    // The stray's "folder" would be the real profile x.upf.
    WriteProfile("x.upf", MakeProfileFile(Block(u"Xena")));
    // With mode 0 the text is taken as the file name, so "x.upf.upf" has "x.upf" as its folder,
    // which is a real profile file that DeleteFiles must leave.
    TestProfile stray(m_folder.EnginePath(), 0, L"x.upf.upf");
    EXPECT_EQ(m_folder.EnginePath() + L"\\profiles\\x.upf", stray.GetProfileFolder());
    stray.DeleteFiles();
    EXPECT_TRUE(std::filesystem::exists(Profiles() / "x.upf"));
}

TEST_F(ProfileTest, WriteFailuresKeepTheOldFilesAndAddingAborts)
{
    auto manager = Load();
    ProfileBase* amy = manager->AddProfile(L"Amy");
    const std::string file = compat::WideToUtf8(amy->GetFileName());
    const std::string before = ReadWholeFile(Profiles() / file);

    // The injected failure stays on for the Save, SaveList and AddProfile calls below.
    compat::SetWriteFailureAfter(10);
    amy->firstNumber = 9;
    EXPECT_FALSE(amy->Save());
    EXPECT_FALSE(manager->SaveList());
    // The failed save leaves the earlier bytes of the file in place.
    EXPECT_EQ(before, ReadWholeFile(Profiles() / file));
    EXPECT_TRUE(m_log.Contains(L"Profile 'Amy' is not saved"));

    try
    {
        manager->AddProfile(L"Zed");
        ADD_FAILURE() << "a profile that cannot be saved was added";
    }
    catch (const FatalError& error)
    {
        // AddProfile aborts with a FatalError when its first save fails, and the message must
        // begin with this prefix (find returns 0).
        EXPECT_EQ(0u, error.GetMessageText().find(L"Profile 'Zed' is not created: "));
    }
    // The profile that failed to save is not kept by the manager.
    EXPECT_EQ(nullptr, manager->FindProfile(L"Zed"));
}

TEST_F(ProfileTest, ASaveLandsWholeOrNotAtAll)
{
    // The profile folder must exist before the save, because SideFileProfile writes into it.
    std::filesystem::create_directories(Profiles() / "sam");
    SideFileProfile sam(m_folder.EnginePath(), 0, L"sam.upf");
    sam.firstNumber = 1;
    ASSERT_TRUE(sam.Save());
    const std::string profile = ReadWholeFile(Profiles() / "sam.upf");
    const std::string side = ReadWholeFile(Profiles() / "sam" / "side.ffs");
    // The side file holds firstNumber 1 as four bytes, lowest first.
    EXPECT_EQ(std::string("\1\0\0\0", 4), side);

    // The side file is written whole; the profile file fails after it.
    sam.firstNumber = 2;
    compat::SetWriteFailureAfter(25);
    EXPECT_FALSE(sam.Save());
    compat::SetWriteFailureAfter(-1);
    // Neither the profile file nor the side file changes, and the staging folder is removed, so
    // nothing of the failed save remains.
    EXPECT_EQ(profile, ReadWholeFile(Profiles() / "sam.upf"));
    EXPECT_EQ(side, ReadWholeFile(Profiles() / "sam" / "side.ffs"));
    EXPECT_FALSE(std::filesystem::exists(Profiles() / ".sam.upf.staging"));
    // One error line, naming the file that failed.
    std::wstring errors;
    // Every error text is followed by '|', so the count of '|' is the number of error lines.
    for (const auto& message : m_log.Log().GetFrameMessages())
        errors += message.level == ZephraEngine::MESSAGE_ERROR ? message.text + L"|" : L"";
    EXPECT_EQ(1, std::count(errors.begin(), errors.end(), L'|')) << compat::WideToUtf8(errors);
    EXPECT_NE(std::wstring::npos, errors.find(L"sam.upf")) << compat::WideToUtf8(errors);
}

TEST_F(ProfileTest, LoadingFinishesACutSaveAndDeletingRemovesItsTraces)
{
    // A save cut after its journal: the new file waits in the staging folder.
    WriteProfile("ann.upf", MakeProfileFile(Block(u"Ann")));
    WriteProfile(".ann.upf.staging/0", MakeProfileFile(Block(u"Anna")));
    SaveJournalContent journal;
    // The journal maps staged entry 0 to ann.upf.
    journal.files = {{0, "ann.upf"}};
    WriteProfile(".ann.upf.journal", MakeSaveJournalFile(journal));
    // Staged files without a journal never landed.
    WriteProfile("bob.upf", MakeProfileFile(Block(u"Bob")));
    WriteProfile(".bob.upf.staging/0", MakeProfileFile(Block(u"Bobby")));

    auto manager = Load();
    // The journal is replayed, so Ann's file now holds "Anna". Bob's staged copy has no journal,
    // so it is dropped and "Bob" stays.
    EXPECT_EQ(L"Anna;Bob;", Names(*manager));
    for (const char* trace : {".ann.upf.journal", ".ann.upf.staging", ".bob.upf.staging"})
        EXPECT_FALSE(std::filesystem::exists(Profiles() / trace)) << trace;

    WriteProfile(".bob.upf.staging/0", "x");
    WriteProfile(".bob.upf.journal", "x");
    // Deleting a profile also removes any journal and staging folder left for its file.
    manager->DeleteProfile(L"Bob");
    for (const char* trace : {"bob.upf", ".bob.upf.journal", ".bob.upf.staging"})
        EXPECT_FALSE(std::filesystem::exists(Profiles() / trace)) << trace;
}
