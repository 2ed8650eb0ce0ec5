#include "sample/SampleFiles.h"

#include <fstream>
#include <stdexcept>

namespace SampleContent
{

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const std::filesystem::path& path, const TestSupport::Bytes& bytes)
{
    WriteText(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace SampleContent
