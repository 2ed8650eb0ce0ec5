/*
 * Checks that WrongClickCrosses places a 32 by 64 cross control under the given parent at an
 * offset from each clicked point, draws it with the shader named kShaderName, and fades each cross
 * out over one second counted from its own Add. Update removes crosses that have fully faded and
 * keeps the rest in order.
 */
#include "quests/WrongClickCrosses.h"

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using namespace VovizUrozez;
using namespace TestSupport;

namespace
{

TEST(WrongClickCrosses, CrossesAppearAtTheClickAndFadeOutInOneSecond)
{
    SceneTestSystem system;
    ASSERT_TRUE(system.Ok());
    system.MakeFlatShader(WrongClickCrosses::kShaderName, 0xFFFFFF);
    GameTools::Sprite2D parent(nullptr, system.Keeper());
    WrongClickCrosses crosses(*parent.GetControl(), system.Keeper());
    crosses.Add({100, 100});
    crosses.Add({400, 300});
    ASSERT_EQ(2u, crosses.GetCrosses().size());
    const ZephraEngine::GUIWindow& control = *crosses.GetCrosses()[0]->GetControl();
    // A click at (100, 100) puts the control at (84, 75), an offset of -16 and -25.
    EXPECT_EQ(XY({84, 75}), XY(control.GetPosition()));
    EXPECT_EQ(XY({32, 64}), XY(control.GetSize()));
    EXPECT_EQ(parent.GetControl(), control.GetParent());

    system.Frame();
    system.Draw();
    // Pixels just inside opposite corners of the 84..115 by 75..138 area are white, and those just
    // outside are black.
    EXPECT_EQ(0xFFFFFFu, system.At(85, 76));
    EXPECT_EQ(0xFFFFFFu, system.At(115, 138));
    EXPECT_EQ(0u, system.At(83, 74));
    EXPECT_EQ(0u, system.At(117, 140));

    system.Frame(500);
    crosses.Update();
    // 500 ms into one second, alpha is half, and the drawn blue channel is near 0x80.
    EXPECT_NEAR(0.5f, crosses.GetCrosses()[0]->GetColor().a, 1e-3f);
    system.Draw();
    const std::uint32_t half = system.At(85, 76) & 0xFF;
    EXPECT_NEAR(0x80, half, 2);

    // A cross added later fades on its own time.
    crosses.Add({200, 200});
    system.Frame(500);
    crosses.Update();
    // The first two crosses are one second old and gone; the one added at (200, 200) is only half
    // way and stays at (184, 175).
    ASSERT_EQ(1u, crosses.GetCrosses().size());
    EXPECT_EQ(XY({184, 175}), XY(crosses.GetCrosses()[0]->GetControl()->GetPosition()));
    system.Draw();
    EXPECT_EQ(0u, system.At(85, 76));
    system.Frame(500);
    crosses.Update();
    EXPECT_TRUE(crosses.GetCrosses().empty());
}

} // namespace
