#include "tests/sample/SampleGenerator.h"

#include <chrono>

#include "tests/support/ChildProcess.h"

namespace SampleTests
{

int RunGenerator(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{QM_SAMPLE_GENERATOR};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t child = TestSupport::Spawn(command, {});
    // Minutes under the sanitizers on a loaded machine.
    return child < 0 ? -1 : TestSupport::WaitFor(child, std::chrono::minutes(10));
}

} // namespace SampleTests
