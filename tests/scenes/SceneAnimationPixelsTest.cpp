#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Vector2.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SubAnimationTypeTable.h"
#include "tests/scenes/GuiKindFixture.h"

using namespace SceneTools;
using namespace TestSupport;
using ZephraEngine::Vector2;

namespace
{

constexpr std::uint32_t kRed = 0xFF0000;

// Layer animations drawn offscreen and read back.
class SceneAnimationPixels : public GuiKindFixture
{
protected:
    void DrawnFrame()
    {
        Frame(250);
        m_system.Draw();
    }

    std::uint32_t At(const Vector2& point) { return m_system.At(point.x, point.y); }
    // The red channel at GUI point (x, y).
    std::uint32_t Red(float x, float y) { return m_system.At(x, y) >> 16; }
    bool Playing(const std::string& path, std::uint32_t typeId)
    {
        return Animation(path).IsPlayingSubAnimation(typeId);
    }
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
    m_system.MakeFlatShader("red", kRed);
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

    Play("glide", "ghost");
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

TEST_F(SceneAnimationPixels, LabelTurnsHalfARadianAboutItsCentre)
{
    // The font's glyphs draw as solid blocks: four of them, 30 units apart,
    // along the bottom of a 200 x 40 label at (300, 300).
    m_system.Gui().LoadFont("plain", L"a");
    Load(SceneXml()
             .Layer("caption", {{"type", "text_label"},
                                {"font", "plain"},
                                {"font_size", "20"},
                                {"color", "1 1 1 1"},
                                {"position", "300 300"},
                                {"size", "200 40"},
                                {"text", "'aaaa'"}})
             .Animation("turn", {{"text_label", {{"angle", "0.5"}}}}));
    const Vector2 centre{400.0f, 320.0f};
    const float angle = 0.5f;
    auto turned = [&](const Vector2& point)
    {
        const Vector2 d = point - centre;
        return Vector2{centre.x + d.x * std::cos(angle) - d.y * std::sin(angle),
                       centre.y + d.x * std::sin(angle) + d.y * std::cos(angle)};
    };
    // The middles of the first and third glyphs.
    const std::vector<Vector2> glyphs = {{305.0f, 309.0f}, {365.0f, 309.0f}};

    DrawnFrame();
    for (const Vector2& glyph : glyphs)
    {
        SCOPED_TRACE(glyph.x);
        EXPECT_EQ(0xFFFFFFu, At(glyph));
        EXPECT_EQ(0u, At(turned(glyph)));
    }

    Play("turn", "caption");
    DrawnFrame();
    for (const Vector2& glyph : glyphs)
    {
        SCOPED_TRACE(glyph.x);
        EXPECT_EQ(0u, At(glyph));
        EXPECT_EQ(0xFFFFFFu, At(turned(glyph)));
    }
}

} // namespace
