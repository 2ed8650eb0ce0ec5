/*
 * Puts shell-script fakes in a bin folder at the front of PATH and reads back what each run
 * recorded. Each script writes its $0 and arguments one per line to a file named with its pid,
 * then renames it to name.call.pid, so Calls and CallCount see only finished runs. The
 * ScopedEnvironment member holds the changed PATH for the object's lifetime. CountZombieChildren
 * scans /proc for unreaped children of this process.
 */
#include "tests/support/FakePrograms.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace TestSupport
{
namespace
{

std::string PathWith(const std::filesystem::path& bin)
{
    const char* path = std::getenv("PATH");
    // With no PATH set, /usr/bin:/bin follows the fakes' folder so the scripts' own printf and mv
    // still resolve.
    return bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
}

} // namespace

FakePrograms::FakePrograms(const std::filesystem::path& folder,
                           const std::vector<std::string>& names)
    : m_bin(folder / "bin"), m_path("PATH", PathWith(folder / "bin"))
{
    std::filesystem::create_directories(m_bin);
    for (const std::string& name : names)
    {
        const std::filesystem::path program = m_bin / name;
        // Written aside and renamed, so a reader never sees half a record.
        std::ofstream(program) << "#!/bin/sh\n"
                                  "printf '%s\\n' \"$0\" \"$@\" > \"$0.part.$$\"\n"
                                  "mv \"$0.part.$$\" \"$0.call.$$\"\n";
        // owner_all replaces the permissions with read, write and execute for the owner only,
        // which makes the script runnable.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
}

std::vector<std::vector<std::string>> FakePrograms::Calls(const std::string& name,
                                                          std::size_t expected) const
{
    std::vector<std::vector<std::string>> calls;
    const std::string prefix = name + ".call.";
    // Up to 300 rounds 20 ms apart, about six seconds, rescanning from scratch each time; with the
    // default expected of 0 it returns after the first scan.
    for (int attempt = 0; attempt < 300; ++attempt)
    {
        calls.clear();
        for (const auto& entry : std::filesystem::directory_iterator(m_bin))
        {
            if (entry.path().filename().string().rfind(prefix, 0) != 0)
                continue;
            std::ifstream file(entry.path());
            std::vector<std::string> arguments;
            for (std::string line; std::getline(file, line);)
                arguments.push_back(line);
            if (!arguments.empty())
                arguments[0] = std::filesystem::path(arguments[0]).filename().string();
            calls.push_back(arguments);
        }
        if (calls.size() >= expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Sorted because neither directory order nor process timing gives a reliable call order.
    std::sort(calls.begin(), calls.end());
    return calls;
}

std::size_t FakePrograms::CallCount() const
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_bin))
    {
        // Matches finished records of any fake; .part files in progress are not counted.
        if (entry.path().filename().string().find(".call.") != std::string::npos)
            ++count;
    }
    return count;
}

std::size_t CountZombieChildren()
{
    const std::string self = std::to_string(getpid());
    std::size_t zombies = 0;
    std::error_code error;
    // An error on opening or advancing ends the scan quietly; a process that vanished meanwhile
    // only fails its stat read and is skipped.
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error))
    {
        const std::filesystem::directory_entry& entry = *it;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold spaces.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        std::string parent;
        rest >> state >> parent;
        if (state == "Z" && parent == self)
            ++zombies;
    }
    return zombies;
}

} // namespace TestSupport
