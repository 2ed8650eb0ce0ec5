#pragma once

// The built make_sample_content, run as a child process.

#include <string>
#include <vector>

namespace SampleTests
{

// The generator's exit status with these arguments; -1 when it could not
// run or took too long, -2 when it died.
int RunGenerator(const std::vector<std::string>& arguments);

} // namespace SampleTests
