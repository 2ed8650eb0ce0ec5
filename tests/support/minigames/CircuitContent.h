#pragma once

// The circuit puzzle's content and state files made in code: a level file of
// two levels and "Circuit.mgs" written from its byte layout.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport::CircuitContent
{

// Level 1: square (row 0, column 0) numbered 4 with its four lamps 0, 5, 6
// and 11 as the solution, square (2, 2) numbered 0 and square (0, 1)
// numbered 1, which the solution's lamp 6 fills. Level 2: square (4, 0) numbered 3, solved by the
// loop round squares (4, 0) and (4, 1): lamps 44, 45, 49, 51, 55, 56.
std::string TwoLevelField();
inline const std::vector<std::int32_t> kLevel1Solution = {0, 5, 6, 11};
inline const std::vector<std::int32_t> kLevel2Solution = {44, 45, 49, 51, 55, 56};

// "Circuit.mgs": the blob's byte count, then phase, level, the lamps' on
// flags and the replay step; lit lamps listed by index.
std::string CircuitState(std::int32_t phase, std::int32_t level,
                         const std::vector<std::int32_t>& litLamps, std::int32_t replayStep);
// The blob of n bytes (an int32 count, then the bytes as given).
std::string Blob(const std::string& bytes);

} // namespace TestSupport::CircuitContent
