/*
 * Writes the sample's generated files: WriteText makes any missing folders, replaces the file's
 * content and throws std::runtime_error on failure, and WriteBytes and WritePicture both end in
 * it.
 */
#include "sample/SampleFiles.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace SampleContent
{

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // One check covers both a failed open and a failed write, since a stream that failed to open
    // stays failed through the write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const std::filesystem::path& path, const TestSupport::Bytes& bytes)
{
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

void WritePicture(const std::filesystem::path& path, const TestSupport::Picture& picture)
{
    // has_single_bit is false for zero, so an empty side throws too; 512 x 256 passes, 640 x 480
    // throws.
    if (!std::has_single_bit(picture.width) || !std::has_single_bit(picture.height))
        throw std::runtime_error(path.string() + " is not a power of two on each side");
    WriteBytes(path, TestSupport::MakePng(picture, 6));
}

} // namespace SampleContent
