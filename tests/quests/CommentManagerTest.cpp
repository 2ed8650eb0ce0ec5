/*
 * Checks how CommentManager picks a text from the GUITextTool keys under a path. A path matches
 * whole segments only, with or without a trailing slash. Each pick takes exactly one random draw,
 * even when only one text matches, and matching keys are indexed in ascending order. A path with
 * no texts is fatal.
 */
#include "quests/CommentManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/gui/GuiControlsSystem.h"
#include "tests/quests/QuestTestSupport.h"
#include "tests/support/HiddenObjectXml.h"
#include "tools/GUITextTool.h"

using namespace VovizUrozez;

namespace
{

TEST(CommentManager, PicksOneTextUnderThePathWithOneDraw)
{
    TestSupport::GuiControlsSystem system;
    ASSERT_TRUE(system.Ok());
    system.Gui().Resources().Folder().WriteFile("data/texts/texts.xml",
                                                TestSupport::TextsXml({{"menu/only", "Only"},
                                                                       {"menu2/other", "Other"},
                                                                       {"clicks/a", "A"},
                                                                       {"clicks/b", "B"},
                                                                       {"clicks/c", "C"}}));
    const GUITools::GUITextTool texts;
    const CommentManager comments(texts);

    ZephraEngine::SetRandomSeed(5);
    EXPECT_EQ(L"Only", comments.GetRandomComment("menu"));
    // One step of the generator from seed 5 shows that a single match still takes one draw.
    EXPECT_EQ(5u * 1664525u + 1013904223u, ZephraEngine::GetRandomSeed());
    EXPECT_EQ(L"Only", comments.GetRandomComment("menu/"));
    EXPECT_TRUE(comments.HasComments("menu"));
    // "men" is only the start of a segment, so "menu/only" does not match it; a path must end at a
    // slash. "menu2/other" likewise stays out of "menu".
    EXPECT_FALSE(comments.HasComments("men"));
    EXPECT_FALSE(comments.HasComments(""));

    // Keys in ascending order, indexed by the draw.
    for (std::uint32_t seed = 0; seed < 6; ++seed)
    {
        ZephraEngine::SetRandomSeed(seed);
        // The draw takes bits 16 to 30 of the next seed, modulo the three keys. For seed 0:
        // 1013904223 >> 16 is 15470, and 15470 % 3 is 2, so "clicks/c" gives "C".
        const std::uint32_t pick = ((seed * 1664525u + 1013904223u) >> 16 & 0x7fff) % 3;
        EXPECT_EQ(std::wstring(1, static_cast<wchar_t>(L'A' + pick)),
                  comments.GetRandomComment("clicks"));
    }

    // FatalText runs the call and returns the fatal message it raised.
    EXPECT_EQ(L"Can't find random texts at 'nothing'!",
              FatalText([&] { comments.GetRandomComment("nothing"); }));
}

} // namespace
