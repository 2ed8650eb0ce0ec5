// Feeds arbitrary bytes to the font file reader as a single-page and as a
// multi-page font, and checks what it keeps: sorted, every page in range.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/resources/GUIFontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::uint32_t pageCount : {1u, 5u})
    {
        const ZephraEngine::GUIFontFile font =
            ZephraEngine::ParseGUIFontFile(data, size, L"fuzz.fnt", L"fuzz.fnt", pageCount);
        const bool sorted =
            std::is_sorted(font.glyphs.begin(), font.glyphs.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
        const bool paged =
            std::all_of(font.glyphs.begin(), font.glyphs.end(),
                        [&](const auto& g) { return g.first != 32 && g.second.page < pageCount; });
        if (!sorted || !paged || font.glyphs.size() > size / 22)
            __builtin_trap();
    }
    return 0;
}
