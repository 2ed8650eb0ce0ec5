#pragma once

#include <string>

namespace ZephraEngine
{
class GUIFontManager;
}

namespace BenchSupport
{

// Writes folder\data\bench.fnt, glyphs of half the font's height for each of
// letters, and loads it into fonts as "bench".
void LoadFixedWidthFont(const std::wstring& folder, const std::wstring& letters,
                        ZephraEngine::GUIFontManager& fonts);

} // namespace BenchSupport
