#pragma once

// Writes "ZEMVF" sprite movement files (per-frame offsets and sizes) from the
// format, and the damaged files the reader must refuse, shared by the tests
// and the fuzz seeds.

#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace TestSupport
{

std::string MakeMovementFile(const std::vector<ZephraEngine::Vector2>& offsets,
                             const std::vector<ZephraEngine::Vector2>& sizes);

struct DamagedMovementFile
{
    std::string name; // also the seed's file name
    std::string bytes;
    // The Error's text, with "{path}" for the resolved path of the file.
    std::wstring message;
};

// Each is damaged for a shader whose first layer has frameCount frames.
std::vector<DamagedMovementFile> DamagedMovementFiles(std::size_t frameCount);

} // namespace TestSupport
