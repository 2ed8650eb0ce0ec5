// Reads the input as a WAV file and as an Ogg Vorbis file, whole, with
// rewinds and seeks, as a sound buffer does.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/platform/SoundFileReaderOGG.h"
#include "engine/platform/SoundFileReaderWAV.h"
#include "fuzz/FuzzFile.h"

using namespace ZephraEngine;

namespace
{

void ReadWhole(SoundFileReader& reader)
{
    std::vector<std::uint8_t> chunk(49152);
    reader.Open();
    std::uint64_t total = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        bool end = false;
        while (!end)
        {
            std::uint32_t got = 0;
            reader.Read(chunk.data(), static_cast<std::uint32_t>(chunk.size()), got, end);
            if (got > chunk.size())
                __builtin_trap();
            total += got;
            if (total > 64ull * reader.GetDataSize() + chunk.size())
                __builtin_trap(); // a read that never ends
        }
        reader.Rewind();
        reader.SeekTime(0.5f);
    }
    reader.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    const std::string name = file.ContentName();
    try
    {
        SoundFileReaderWAV wav(name);
        ReadWhole(wav);
    }
    catch (const Error&)
    {
    }
    try
    {
        SoundFileReaderOGG ogg(name);
        ReadWhole(ogg);
    }
    catch (const Error&)
    {
    }
    return 0;
}
