#pragma once

// The crash machinery every save suite shares: snapshots of a folder, a
// child that dies at its k-th disk change, and a child saving until a random
// SIGKILL.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace TestSupport
{

// fsync on a memory file system costs nothing, so crash loops stay quick:
// /dev/shm when there is one, else TMPDIR (for a ScopedEnvironment).
std::optional<std::string> FastTemporaryFolder();

// Every file under root as it is on the disk, less a dead writer's
// temporary files (the next write into their folder sweeps them).
std::map<std::string, std::string> SnapshotOf(const std::filesystem::path& root);
// Puts back exactly the files of a snapshot.
void RestoreSnapshot(const std::filesystem::path& root,
                     const std::map<std::string, std::string>& files);

// Runs work in a child that exits with 7 at its crashAt-th disk change:
// the child's exit code (0 when work ended first), -1 when it died.
int CrashingChild(int crashAt, const std::function<void()>& work);
// The disk changes work makes.
int CountDiskChanges(const std::function<void()>& work);

// QM_SAVE_BATCH_KILLS sets the number of kills (a long run outside CI);
// 500 by default.
int KillCount();
// A child saves generation first, first + 1, ... (save(g) is one whole
// save) and reports each commit on a pipe; once the first is reported it is
// killed after a random delay. The last generation reported, or first - 1;
// -2 when the child stopped by itself.
int KillWhileSaving(std::mt19937& random, int first, const std::function<void(int)>& save);

} // namespace TestSupport
