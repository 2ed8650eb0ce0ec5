/*
 * Crash helpers for the save tests, built on fork and the compat mutation hook. A folder is
 * captured as a map from relative path to bytes and can be put back from it. One child runs work
 * and exits at a chosen disk change; another saves generations in a loop and reports each over a
 * pipe until the parent kills it. The parent calls compat::InvalidatePathCache after either child
 * ends and after a restore.
 */
#include "tests/support/SaveCrashes.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

namespace fs = std::filesystem;

std::optional<std::string> FastTemporaryFolder()
{
    // /dev/shm wins over TMPDIR; with neither, the result is nullopt.
    if (fs::is_directory("/dev/shm"))
        return std::string("/dev/shm");
    const char* current = std::getenv("TMPDIR");
    return current == nullptr ? std::nullopt : std::optional<std::string>(current);
}

std::map<std::string, std::string> SnapshotOf(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        const std::string name = entry.path().filename().string();
        // Names that start with a dot and end in .tmp are skipped, so ".x.tmp" is left out while
        // "x.tmp" is kept.
        if (name[0] == '.' && entry.path().extension() == ".tmp")
            continue;
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadWholeFile(entry.path());
    }
    return files;
}

void RestoreSnapshot(const fs::path& root, const std::map<std::string, std::string>& files)
{
    // The root is wiped first, so files added after the snapshot do not survive; empty folders
    // come back only as parents of stored files.
    fs::remove_all(root);
    for (const auto& [relative, bytes] : files)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    compat::InvalidatePathCache();
}

int CrashingChild(int crashAt, const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0)
    {
        int count = 0;
        // This runs only in the child, where each disk change bumps count; crashAt 3 lets two
        // changes land and exits with 7 on the third.
        compat::SetMutationHook(
            [&count, crashAt](const char*, const std::string&)
            {
                if (++count == crashAt)
                    _exit(7);
            });
        work();
        // _exit keeps the child from returning into the caller's code or running exit handlers.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    compat::InvalidatePathCache();
    // A death by signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountDiskChanges(const std::function<void()>& work)
{
    int steps = 0;
    compat::SetMutationHook([&steps](const char*, const std::string&) { ++steps; });
    work();
    // The hook is cleared so that later disk changes in this process are not counted.
    compat::SetMutationHook(nullptr);
    return steps;
}

int KillCount()
{
    const char* value = std::getenv("QM_SAVE_BATCH_KILLS");
    const int count = value == nullptr ? 0 : std::atoi(value);
    // Unset, zero, negative or non-numeric values all give 500.
    return count > 0 ? count : 500;
}

int KillWhileSaving(std::mt19937& random, int first, const std::function<void(int)>& save)
{
    std::uniform_int_distribution<int> delay(0, 3000);
    int reports[2];
    if (pipe(reports) != 0)
        return -2;
    const pid_t child = fork();
    if (child < 0)
        return -2;
    if (child == 0)
    {
        close(reports[0]);
        // The loop has no exit of its own; the child ends on SIGKILL, or exits with 1 when a
        // report cannot be written.
        for (int generation = first;; ++generation)
        {
            save(generation);
            if (write(reports[1], &generation, sizeof generation) != sizeof generation)
                _exit(1);
        }
    }
    close(reports[1]);
    // The first commit shows the child is saving; the kill lands later.
    int reported = first - 1;
    int generation = 0;
    // If the child dies before its first commit, this read fails and reported stays first - 1.
    if (read(reports[0], &generation, sizeof generation) == sizeof generation)
        reported = generation;
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written before the kill are drained, so the last committed generation wins. Read
    // ends with 0 because no write end is left open.
    while (read(reports[0], &generation, sizeof generation) == sizeof generation)
        reported = generation;
    close(reports[0]);
    compat::InvalidatePathCache();
    return WIFSIGNALED(status) ? reported : -2;
}

} // namespace TestSupport
