#pragma once

// The particle kit's call log, which the real kit does not have: while on, one
// line per call the program makes on the kit ("Move(0.02, 0.02, 10, -20, 0,
// 1)") and per call the kit makes on the device ("device.Draw(0, 3)"). Off, a
// call costs one test of a flag.

#include <string>
#include <vector>

namespace PyroParticles
{

void StartPyroRecording();
void StopPyroRecording();
// The lines recorded since the last take.
std::vector<std::string> TakePyroCalls();

} // namespace PyroParticles
