#pragma once

// Programs the game starts (xdg-open, gsettings, ...) replaced by scripts
// that write down their arguments, first on PATH while the object lives.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ScopedServices.h"

namespace TestSupport
{

class FakePrograms
{
public:
    // Fakes of the named programs in folder/"bin".
    FakePrograms(const std::filesystem::path& folder, const std::vector<std::string>& names);

    FakePrograms(const FakePrograms&) = delete;
    FakePrograms& operator=(const FakePrograms&) = delete;

    // The argument lists (program name first) of the program's finished
    // runs, sorted; waits up to a few seconds for at least expected runs.
    std::vector<std::vector<std::string>> Calls(const std::string& name,
                                                std::size_t expected = 0) const;
    // Every finished run of every fake.
    std::size_t CallCount() const;

private:
    std::filesystem::path m_bin;
    ScopedEnvironment m_path;
};

// Children of this process that have ended and were never reaped.
std::size_t CountZombieChildren();

} // namespace TestSupport
