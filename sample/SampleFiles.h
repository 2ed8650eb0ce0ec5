#pragma once

// Writing the sample's files: folders made on the way, a failure thrown.

#include <filesystem>
#include <string>

#include "tests/support/ImageFixtures.h"

namespace SampleContent
{

// Throws std::runtime_error when the file cannot be written.
void WriteText(const std::filesystem::path& path, const std::string& text);
void WriteBytes(const std::filesystem::path& path, const TestSupport::Bytes& bytes);
// As PNG; throws unless each side is a power of two, as textures are on
// every card the game runs on.
void WritePicture(const std::filesystem::path& path, const TestSupport::Picture& picture);

} // namespace SampleContent
