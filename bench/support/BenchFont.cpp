/*
 * Writes a font file with one glyph for each given letter, each glyph half as wide as the font is
 * tall, into the folder's data subfolder. It then loads that file into the given font manager
 * under "bench", using the relative path data\bench.fnt. The data folder is made first, then the
 * test font writer turns the spec into bytes, and the bytes are saved before the manager reads
 * them.
 */
#include "bench/support/BenchFont.h"

#include <cstdint>
#include <fstream>

#include "compat/win32/FileSystem.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "tests/support/fonts/FontFileWriter.h"

namespace BenchSupport
{

void LoadFixedWidthFont(const std::wstring& folder, const std::wstring& letters,
                        ZephraEngine::GUIFontManager& fonts)
{
    compat::MakeFolder(folder + L"\\data");
    TestSupport::FontFileSpec spec;
    spec.version = 202;
    for (wchar_t c : letters)
    {
        TestSupport::FontGlyphRecord glyph;
        glyph.code = static_cast<std::uint16_t>(c);
        glyph.widthRatio = 0.5f;
        spec.glyphs.push_back(glyph);
    }
    const TestSupport::Bytes bytes = TestSupport::MakeFontFile(spec);
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // LoadFont reads the file.
    std::ofstream(compat::NativePath(folder + L"\\data\\bench.fnt"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    fonts.LoadFont(false, "bench", "data\\bench.fnt", ZephraEngine::ShaderDescriptor());
}

} // namespace BenchSupport
