#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/SubAnimationKindTest.h"

using namespace SceneTools;
using namespace TestSupport;

namespace
{

constexpr std::uint32_t kRed = 0xFF0000;

// Layer animations drawn offscreen and read back.
class SceneAnimationPixels : public SubAnimationKindTest
{
protected:
    void SetUp() override
    {
        SubAnimationKindTest::SetUp();
        m_system.MakeFlatShader("red", kRed);
    }

    void DrawnFrame()
    {
        Frame(250);
        m_system.Draw();
    }

    // The red channel at GUI point (x, y).
    std::uint32_t Red(float x, float y) { return m_system.At(x, y) >> 16; }
};

XmlElement Glide()
{
    // 200 units in one second while fading in over the same second.
    XmlElement movement{"movement", {{"speed", "200"}, {"loop", "0"}}, {}, {}};
    XmlElement& points = movement.Add("points");
    points.Add("point").text = "100 100";
    points.Add("point").text = "300 100";
    return movement;
}

TEST_F(SceneAnimationPixels, PictureFadesInAlongItsPath)
{
    Load(
        SceneXml()
            .Layer("ghost", {{"shader", "red"},
                             {"position", "100 100"},
                             {"size", "40 40"},
                             {"color", "1 1 1 0"}})
            .AnimationElements(
                "glide", {XmlElement{"fade", {{"time", "1"}, {"alpha", "0 1"}}, {}, {}}, Glide()}));
    DrawnFrame();
    EXPECT_EQ(0u, Red(120, 120));

    m_player->PlayAnimationOnLayer("glide", "ghost");
    struct Step
    {
        float left; // the square's left edge
        std::uint32_t red;
    };
    // A quarter second a frame: a quarter of the alpha and 50 units.
    const std::vector<Step> steps = {{150, 64}, {200, 128}, {250, 191}, {300, 255}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.left);
        DrawnFrame();
        EXPECT_NEAR(step.red, Red(step.left + 20, 120), 2.0);
        EXPECT_NEAR(step.red, Red(step.left + 2, 102), 2.0);
        EXPECT_EQ(0u, Red(step.left - 2, 120));
        EXPECT_EQ(0u, Red(step.left + 42, 120));
    }
    // Both stopped on their last values and stay there.
    DrawnFrame();
    EXPECT_FALSE(Playing("ghost", SUB_ANIMATION_FADE));
    EXPECT_FALSE(Playing("ghost", SUB_ANIMATION_MOVEMENT));
    EXPECT_EQ(255u, Red(320, 120));
    EXPECT_EQ(0u, Red(298, 120));
}

} // namespace
