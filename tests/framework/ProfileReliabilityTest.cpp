/*
 * Checks that profiles survive a process killed at a random moment while saving. Each of 1000
 * rounds forks a child that keeps saving three profiles and the profile list, and kills it with
 * SIGKILL after a random delay of up to 3000 microseconds. The parent then loads the same folder
 * and requires no corruption, a readable list and exactly three profiles. A pipe makes the parent
 * wait until the child has added its profiles before the delay starts. At the end the folder must
 * hold no set-aside file and exactly three profile files.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "tests/support/TempDir.h"

using namespace GameFramework;

namespace
{

class PlainProfile : public ProfileBase
{
public:
    using ProfileBase::ProfileBase;
    void SaveScene() override {}
    void LoadScene() override {}
};

class PlainProfileManager : public ProfileManagerBase
{
public:
    using ProfileManagerBase::ProfileManagerBase;
    ProfileBase* CreateProfile(std::int32_t mode, const std::wstring& name) override
    {
        return new PlainProfile(m_saveFolder, mode, name);
    }
};

// Saves the profiles and the list over and over until killed; a byte on
// ready once the saving starts.
[[noreturn]] void SaveForever(const std::wstring& folder, int ready)
{
    // Later children load the profiles an earlier child saved, so the final count of three files
    // relies on AddProfile returning the loaded profile rather than making a new file for a name
    // already present.
    PlainProfileManager manager(folder);
    manager.Load();
    for (const wchar_t* name : {L"Ann", L"Bob", L"Cleo"})
        manager.AddProfile(name);
    const char byte = 1;
    // If the byte cannot be sent, the child leaves; the parent's read then sees end of file and
    // fails the test. _exit skips the exit handlers and stream flushes inherited from the test
    // process.
    if (write(ready, &byte, 1) != 1)
        _exit(1);
    for (std::int32_t round = 0;; ++round)
    {
        for (const auto& profile : manager.GetProfiles())
        {
            profile->firstNumber = round;
            // The byte is round truncated to 0..255, so round 300 fills with 44.
            profile->data.fill(static_cast<std::uint8_t>(round));
            profile->Save();
        }
        // The current profile cycles through the three, so the list file changes every round:
        // round 4 picks index 1.
        manager.SetCurrent(manager.GetProfiles()[static_cast<std::size_t>(round) % 3].get());
        manager.SaveList();
    }
}

} // namespace

TEST(ProfileReliability, EveryProfileLoadsAfterAThousandKillsWhileSaving)
{
    TestSupport::TempDir folder;
    // A fixed seed gives the same delays on every run, so a failing kill number can be reproduced.
    std::mt19937 random(2718);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int kill = 0; kill < 1000; ++kill)
    {
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(folder.EnginePath(), ready[1]);
        // The parent closes its copy of the write end so a child that dies early gives end of file
        // instead of a read that blocks forever.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        ASSERT_TRUE(started) << "the saving child failed at kill " << kill;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping each child keeps 1000 dead processes from piling up.
        waitpid(child, &status, 0);

        // The files were changed by another process, so cached path lookups are dropped before
        // loading.
        compat::InvalidatePathCache();
        PlainProfileManager manager(folder.EnginePath());
        manager.Load();
        ASSERT_FALSE(manager.IsSomeCorrupted()) << "after kill " << kill;
        ASSERT_FALSE(manager.IsListUnreadable()) << "after kill " << kill;
        ASSERT_EQ(3u, manager.GetProfiles().size()) << "after kill " << kill;
    }
    // Nothing was set aside, and a name is never taken twice.
    std::size_t profiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "profiles"))
    {
        EXPECT_NE(".corrupt", entry.path().extension());
        profiles += entry.path().extension() == ".upf" ? 1 : 0;
    }
    EXPECT_EQ(3u, profiles);
}
