// The save journal reader. The first byte chooses: even, the rest is the
// journal's body in a valid head with sums; odd, it is the whole file.

#include <cstdint>
#include <string>

#include "compat/win32/Unicode.h"
#include "engine/core/SaveBatch.h"
#include "fuzz/FuzzFile.h"
#include "tests/support/HeaderWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    UseRootFileManager();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes =
        (data[0] & 1) == 0 ? TestSupport::MakeHeaderFile("SBJRN", 1, rest, true) : rest;
    FuzzFile file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!file.IsOpen())
        return 0;
    ZephraEngine::SaveBatch::Journal journal;
    if (ZephraEngine::SaveBatch::ReadJournal(file.Path(), L"p.upf", journal))
    {
        // Whatever is accepted stays inside the profile.
        for (const auto& [slot, target] : journal.files)
        {
            if (slot > ZephraEngine::SaveBatch::kMaxSlot ||
                target.find(L"..") != std::wstring::npos)
                __builtin_trap();
        }
    }
    return 0;
}
