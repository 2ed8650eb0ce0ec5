// Reads the input as a pack and looks paths up in it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/PackFile.h"
#include "fuzz/FuzzFile.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    try
    {
        // Opens the fuzz file as a pack through its path on disk rather than through its content
        // name.
        PackFile pack(0, file.Path(), 0);
        // Looks up a single name, nested backslash paths, a path of doubled backslashes and a name
        // that should be missing.
        for (const char* path : {"a", "data\\a.xml", "fonts\\console\\font.dds", "\\\\x\\", "zzz"})
        {
            std::uint32_t entrySize = 0;
            std::uint8_t* memory = nullptr;
            EngineFile* region = nullptr;
            std::uint32_t offset = 0;
            // Only an entry that was found and is not empty is read; its bytes come through a
            // stream over the memory or region and offset that GetEntry returned.
            if (pack.GetEntry(path, &entrySize, &memory, nullptr, &region, &offset) &&
                entrySize > 0)
            {
                FileBinary stream(path, 1 << 20, entrySize, memory, false, region, offset, 0);
                std::vector<std::uint8_t> bytes(entrySize);
                stream.Read(bytes.data(), entrySize, 1);
            }
        }
        std::vector<std::string> folders;
        pack.ListSubFolders("", folders);
        // ListSubFolders appends to the same vector it walks, so the cap of 16 keeps deep or
        // self-repeating folder lists from growing without end.
        for (std::size_t i = 0; i < folders.size() && i < 16; ++i)
            pack.ListSubFolders(folders[i], folders);
    }
    catch (const Error&)
    {
    }
    return 0;
}
