// Re-laying out a 2,000-character label (wrapped, three runs, a kerned
// font) with its vertices, against a plain greedy wrap over the same
// advances into a flat vertex array, in the same run; and Render of the
// unchanged label. After the runs the ratios of the best repetitions are
// printed against their limits (layout at most 4 x the greedy wrap, an
// unchanged Render under 1 % of a layout); the exit status is 1 when a limit
// is missed. Run with --benchmark_repetitions=10 on a busy machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/FileManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUITextLabelGroupManager.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/VertexBuffer.h"
#include "fuzz/MemoryRenderSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/fonts/FontFileWriter.h"

using namespace ZephraEngine;

namespace
{

// The three word runs made in Scene are 700, 600 and 700 characters long, which adds up to this
// count; RelayoutLabel skips unless the label reports exactly this many characters, so the markup
// in the label's text must not count as characters.
constexpr std::size_t kCharacters = 2000;
constexpr float kLabelWidth = 640.0f;
constexpr float kFontSize = 20.0f;
constexpr float kSpaceWidth = 2.5f;
// The first limit applies to RelayoutLabel over GreedyWrapSameAdvances, and the second to
// RenderUnchangedLabel over RelayoutLabel, as listed in main.
constexpr double kLayoutLimit = 4.0;
constexpr double kRenderLimit = 0.01;

// This is a linear congruential step whose modulus of 2^32 comes from unsigned wraparound; it
// returns the top 24 bits because the low bits of such a generator repeat over short periods.
std::uint32_t Next(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Printable ASCII with seeded metrics and kerning between the letters.
TestSupport::Bytes FontFile()
{
    // With a fixed seed, every run builds the same font, so every run gets the same layout.
    std::uint32_t seed = 17;
    TestSupport::FontFileSpec spec;
    spec.version = 301;
    // Codes 33 to 126 get glyph records, but the space (32) does not; MakeGreedy treats a
    // character with no glyph as a space.
    for (std::uint16_t code = 33; code < 127; ++code)
    {
        TestSupport::FontGlyphRecord glyph;
        glyph.code = code;
        // The atlas is a grid of 16 columns by 8 rows. For example, 'A' (65) gets u = 1/16 and v =
        // 4/8 = 0.5.
        glyph.u = static_cast<float>(code % 16) / 16.0f;
        glyph.v = static_cast<float>(code / 16) / 8.0f;
        glyph.du = 1.0f / 16.0f;
        glyph.dv = 1.0f / 8.0f;
        // The width ratio falls between 0.30 and 0.69, the advance between 6 and 13, and the left
        // bearing between 0 and 2.
        glyph.widthRatio = 0.3f + static_cast<float>(Next(seed) % 40) / 100.0f;
        glyph.advance = 6 + static_cast<std::int32_t>(Next(seed) % 8);
        glyph.leftBearing = static_cast<float>(Next(seed) % 3);
        spec.glyphs.push_back(glyph);
    }
    // Running from 'A' to 'z' also covers the six punctuation codes between 'Z' and 'a'. Each pair
    // is kept with a chance of one in three and gets an amount of -1 to -3. The codes are stored
    // flat (first, second), parallel to the amounts.
    for (char first = 'A'; first <= 'z'; ++first)
        for (char second : {'a', 'e', 'o', 'v', 'y', 'A', 'T', 'V'})
            if ((Next(seed) % 3) == 0)
            {
                spec.kerningCodes.insert(spec.kerningCodes.end(),
                                         {std::uint32_t(first), std::uint32_t(second)});
                spec.kerningAmounts.push_back(-static_cast<std::int32_t>(Next(seed) % 3) - 1);
            }
    return TestSupport::MakeFontFile(spec);
}

// Seeded words of 2 to 9 letters in three runs: plain, red, and larger.
std::wstring Words(std::size_t count, std::uint32_t& seed)
{
    std::wstring text;
    // Each letter takes two draws, one for its case and one for its letter. The count cap cuts the
    // last word short, and no space follows once the count is reached, so the result has exactly
    // count characters and ends in a letter.
    while (text.size() < count)
    {
        const std::uint32_t length = 2 + Next(seed) % 8;
        for (std::uint32_t i = 0; i < length && text.size() < count; ++i)
            text += static_cast<wchar_t>((Next(seed) % 2 != 0 ? L'a' : L'A') + Next(seed) % 26);
        if (text.size() < count)
            text += L' ';
    }
    return text;
}

struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
    float u, v;
};
// The greedy side writes vertices of the same size as the label's coloured ones, so both sides
// fill the same number of bytes.
static_assert(sizeof(Vertex) == VertexBuffer::kColoredStride);

// The services, the font and the label, made once.
class Scene
{
public:
    Scene()
    {
        m_files = std::make_unique<FileManager>(m_folder.EnginePath(), false);
        FileManager::instance = m_files.get();
        RenderSystem::instance = &m_render;
        ModelManager::instance = &m_models;
        const TestSupport::Bytes file = FontFile();
        m_folder.WriteFile("bench.fnt", std::string(file.begin(), file.end()));
        ShaderDescriptor description;
        description.AddTexture("page", false, true);
        font = m_fonts.LoadFont(false, "bench", "bench.fnt", description);
        font->SetSize(kFontSize);
        font->SetSpaceWidth(kSpaceWidth);

        std::uint32_t seed = 4711;
        // One seed runs through all three calls, so the runs differ from each other.
        const std::wstring plain = Words(700, seed);
        const std::wstring red = Words(600, seed);
        const std::wstring large = Words(700, seed);
        text = plain + red + large;
        label = std::make_unique<GUITextLabel>(&m_fonts, &m_groups, nullptr, nullptr, Vector2{},
                                               Vector2{kLabelWidth, 2000.0f}, nullptr, nullptr);
        label->SetFont("bench", label->GetBaseStyle());
        label->SetMultilined(true);
        // Only the rule markup is added here, so in text the red run covers indices 700 to 1299
        // and the scaled run starts at 1300; MakeGreedy hard-codes these boundaries.
        label->SetText(plain + L"{rule color(1 0 0 1)}{" + red + L"}{rule scale(1.25)}{" + large +
                       L"}");
        // The label is drawn once before any benchmark touches it.
        label->Render();
    }

    ~Scene()
    {
        // The label goes first, while the pool and the global instances it was made with are still
        // set. The instances are cleared because they point at members that are about to be
        // destroyed.
        label.reset();
        m_models.GetPool().DeleteAll();
        ModelManager::instance = nullptr;
        RenderSystem::instance = nullptr;
        FileManager::instance = nullptr;
    }

    GUIFont* font = nullptr;
    std::wstring text;
    std::unique_ptr<GUITextLabel> label;

private:
    TestSupport::TempDir m_folder;
    std::unique_ptr<FileManager> m_files;
    TestSupport::MemoryRenderSystem m_render;
    ModelManager m_models;
    GUIFontManager m_fonts{nullptr};
    GUITextLabelGroupManager m_groups;
};

Scene& TheScene()
{
    // The scene is built on first use by whichever benchmark runs first, then shared by all three.
    static Scene scene;
    return scene;
}

// What the greedy wrap works from: per character its pen advance with the
// kerning to the next, its box and its colour, as the label has them.
struct Greedy
{
    // These are parallel vectors with one entry per character of text. vertices holds four per
    // character, and the wrap never writes the four of a space.
    std::vector<float> advance;
    std::vector<float> width;
    std::vector<float> height;
    std::vector<float> bearing;
    std::vector<bool> space;
    std::vector<const GUIGlyph*> glyph;
    std::vector<std::uint32_t> color;
    std::vector<Vertex> vertices;
};

Greedy MakeGreedy(const Scene& scene)
{
    Greedy greedy;
    const std::wstring& text = scene.text;
    const GUIFont& font = *scene.font;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto code = static_cast<std::uint16_t>(text[i]);
        // This matches the rule scale(1.25) on the third run.
        const float k = i >= 1300 ? 1.25f : 1.0f;
        const GUIGlyph* glyph = font.FindGlyph(code);
        const float h = k * kFontSize;
        // The advance is the font advance times k, plus k. A character with no glyph advances two
        // space widths. For example, advance 9 in the large run gives 9 × 1.25 + 1.25 = 12.5, and
        // a plain space gives 2 × 2.5 + 1 = 6.
        float advance = glyph != nullptr ? static_cast<float>(font.GetAdvance(code)) * k + k
                                         : 2.0f * kSpaceWidth * k + k;
        // The kerning to the next character is folded into this character's advance; the last
        // character has none.
        if (i + 1 < text.size())
            advance += k * static_cast<float>(
                               font.GetKerning(code, static_cast<std::uint16_t>(text[i + 1])));
        greedy.advance.push_back(advance);
        greedy.width.push_back(glyph != nullptr ? h * glyph->widthRatio : 0.0f);
        greedy.height.push_back(h);
        greedy.bearing.push_back(glyph != nullptr ? glyph->leftBearing * k : 0.0f);
        greedy.space.push_back(glyph == nullptr);
        greedy.glyph.push_back(glyph);
        greedy.color.push_back(i >= 700 && i < 1300 ? 0xFFFF0000u : 0xFFFFFFFFu);
    }
    greedy.vertices.resize(text.size() * 4);
    return greedy;
}

// Words move to the next line when they overflow it; each glyph gets its
// four vertices.
void GreedyWrap(Greedy& greedy)
{
    const std::size_t count = greedy.advance.size();
    float penX = 0.0f;
    float penY = 0.0f;
    float lineHeight = 0.0f;
    std::size_t wordStart = 0;
    float wordPen = 0.0f;
    std::vector<float> xs(count);
    std::vector<float> ys(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // A space marks the next character as the start of a word and records the pen position
        // where that word begins.
        if (greedy.space[i])
        {
            wordStart = i + 1;
            wordPen = penX + greedy.advance[i];
        }
        else if (penX + greedy.bearing[i] + greedy.width[i] > kLabelWidth && wordStart > 0 &&
                 wordPen > 0.0f)
        {
            // The word starts the next line: place its letters again.
            penY -= lineHeight * 1.2f;
            // For example, with wordPen 600 and penX 640, the word's letters shift left by 600 and
            // the pen continues from 40.
            penX -= wordPen;
            for (std::size_t j = wordStart; j < i; ++j)
            {
                xs[j] -= wordPen;
                ys[j] = penY;
            }
            // Resetting wordPen makes the guard above refuse to move the same word again, so a
            // word wider than the line overflows instead of wrapping forever. The text's first
            // word never wraps, because wordStart is still 0.
            wordPen = 0.0f;
        }
        xs[i] = penX + greedy.bearing[i];
        ys[i] = penY;
        // The line height is a running maximum that is never reset, so lines step by 20 × 1.2 = 24
        // until the scaled run and by 25 × 1.2 = 30 after it.
        lineHeight = std::max(lineHeight, greedy.height[i]);
        penX += greedy.advance[i];
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const GUIGlyph* glyph = greedy.glyph[i];
        if (glyph == nullptr)
            continue;
        // The second pass writes whole-unit quads and skips spaces. Texture v + dv pairs with y +
        // h.
        const float x = std::trunc(xs[i]);
        const float y = std::trunc(ys[i]);
        const float w = std::trunc(greedy.width[i]);
        const float h = std::trunc(greedy.height[i]);
        const std::uint32_t color = greedy.color[i];
        Vertex* quad = &greedy.vertices[i * 4];
        quad[0] = {x, y + h, 0, 0, 0, 1, color, glyph->u, glyph->v + glyph->dv};
        quad[1] = {x, y, 0, 0, 0, 1, color, glyph->u, glyph->v};
        quad[2] = {x + w, y + h, 0, 0, 0, 1, color, glyph->u + glyph->du, glyph->v + glyph->dv};
        quad[3] = {x + w, y, 0, 0, 0, 1, color, glyph->u + glyph->du, glyph->v};
    }
}

void RelayoutLabel(benchmark::State& state)
{
    Scene& scene = TheScene();
    GUITextLabel& label = *scene.label;
    // The setup is checked untimed: all characters present, at least one text model, and at least
    // 20 wrapped lines.
    if (label.GetCharacters().size() != kCharacters || label.GetTextModels().empty() ||
        label.GetLineCount() < 20)
    {
        state.SkipWithError("the label did not lay out as set up");
        return;
    }
    for (auto _ : state)
    {
        // The layout runs before the vertices, and the front model's vertex data is kept
        // observable so the work is not optimised away.
        label.UpdateLayout();
        label.UpdateVertices();
        benchmark::DoNotOptimize(label.GetTextModels().front()->GetVertexBuffer().GetData());
    }
    state.counters["lines"] = label.GetLineCount();
}
BENCHMARK(RelayoutLabel);

void GreedyWrapSameAdvances(benchmark::State& state)
{
    // The per-character inputs are gathered once, outside the timing; only the wrap is timed, and
    // it overwrites the same vertex array each time.
    Greedy greedy = MakeGreedy(TheScene());
    GreedyWrap(greedy);
    // The last character is a letter, so its quad is always written; an x of 0 or less means
    // nothing was placed.
    if (greedy.vertices.back().x <= 0.0f)
    {
        state.SkipWithError("the greedy wrap placed nothing");
        return;
    }
    for (auto _ : state)
    {
        GreedyWrap(greedy);
        benchmark::DoNotOptimize(greedy.vertices.data());
    }
}
BENCHMARK(GreedyWrapSameAdvances);

void RenderUnchangedLabel(benchmark::State& state)
{
    GUITextLabel& label = *TheScene().label;
    // One untimed render before the loop makes each timed call see a label that has not changed
    // since it was last drawn.
    label.Render();
    for (auto _ : state)
        benchmark::DoNotOptimize(label.Render());
}
BENCHMARK(RenderUnchangedLabel);

using BenchSupport::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    // When the run itself fails, no ratios are checked.
    if (!BenchSupport::RunBenchmarks(argc, argv, reporter))
        return 1;

    // In each check, the first benchmark over the second must stay within the limit.
    const BenchSupport::RatioCheck checks[] = {
        {"RelayoutLabel", "GreedyWrapSameAdvances", "layout / greedy wrap", kLayoutLimit},
        {"RenderUnchangedLabel", "RelayoutLabel", "unchanged render / layout", kRenderLimit},
    };
    return BenchSupport::LimitsStatus(BenchSupport::CheckRatios(reporter, checks));
}
