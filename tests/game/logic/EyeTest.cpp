// The eye: the pupil on its circle toward the cursor (and at angle 0 with the
// cursor on the centre), even while paused; a transparent layer releases it
// and leaves the pools as they were; its fatal texts; the pupil drawn.

#include "game/logic/effects/Eye.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/ShaderManager.h"
#include "tests/game/logic/LayerEffectsSystem.h"
#include "tests/support/logic/LayerEffectFiles.h"

using namespace TestSupport;
using TheGame::Eye;

namespace
{

// Red, so the pupil's drawn pixels differ from the 0 read where nothing is drawn.
constexpr std::uint32_t kPupilColour = 0xFF0000;

class EyeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_effects.Ok());
        // The picture is a flat 8 by 8 square. Its half-size of 4 is the offset that appears in
        // the position checks.
        const Bytes png = FlatPng(8, 8, kPupilColour);
        m_effects.WriteFile("pictures/pupil.png", std::string(png.begin(), png.end()));
    }
    // Drops the eye first, while the layer, GUI and pools it uses still exist.
    void TearDown() override { m_eye.reset(); }

    // The eye's layer stands at (400, 300).
    void Make(XmlAttributes attributes)
    {
        attributes.emplace_back("effect", "eye");
        // The layer's position "400 300" becomes the eye's centre, which is checked later through
        // GetCentre.
        m_effects.Load(attributes, "400 300", "64 64");
        m_eye = std::make_unique<Eye>(m_effects.Layer());
    }

    void Frame(bool paused = false)
    {
        // One 20 ms frame of the effects system, with the eye's Update run inside it.
        m_effects.Frame(20, [&] { m_eye->Update(paused); });
    }

    // A frame with the cursor at that GUI point.
    void FrameAt(float x, float y, bool paused = false)
    {
        m_effects.Frame(20,
                        [&]
                        {
                            // The cursor is moved inside the frame, before Update reads it.
                            m_effects.System().Gui().Manager().SetCursorPosition({x, y});
                            m_eye->Update(paused);
                        });
    }

    LayerEffectsSystem m_effects;
    std::unique_ptr<Eye> m_eye;
};

TEST_F(EyeTest, ThePupilSitsOnItsCircleTowardTheCursor)
{
    Make({{"image", "pictures\\pupil.png"}, {"radius", "20"}});
    struct Case
    {
        float x, y;
        float angle;
    };
    const float pi = std::acos(-1.0f);
    // Angles are measured from the centre (400, 300) to the cursor, with y growing upward. So
    // (500, 400) lies at pi/4 and (300, 200) at -3pi/4, and a cursor on the centre gives 0.
    const Case cases[] = {{400, 300, 0},          {600, 300, 0},       {400, 500, pi / 2},
                          {100, 300, pi},         {400, 100, -pi / 2}, {500, 400, pi / 4},
                          {300, 200, -3 * pi / 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // The eye follows while the game is paused too.
        FrameAt(c.x, c.y, true);
        ASSERT_NE(nullptr, m_eye->GetPupil());
        EXPECT_EQ(&m_effects.Window(), m_eye->GetPupil()->GetParent());
        const ZephraEngine::Vector2& position = m_eye->GetPupil()->GetPosition();
        // The position is the pupil's corner: its centre on the radius-20 circle, minus half its
        // size. At pi/4 that gives x = 20 × 0.7071 − 4 ≈ 10.14.
        EXPECT_NEAR(20.0f * std::cos(c.angle) - 4.0f, position.x, 1e-3f);
        EXPECT_NEAR(20.0f * std::sin(c.angle) - 4.0f, position.y, 1e-3f);
    }
    EXPECT_EQ(400.0f, m_eye->GetCentre().x);
    EXPECT_EQ(300.0f, m_eye->GetCentre().y);
    EXPECT_EQ(8.0f, m_eye->GetPupil()->GetSize().x);
}

TEST_F(EyeTest, ATransparentLayerReleasesThePupil)
{
    Make({{"image", "pictures/pupil.png"}});
    Frame();
    const auto windows = m_effects.System().PoolSizes();
    const std::size_t shaders = ZephraEngine::ShaderManager::instance->GetPool().size();
    // Even an alpha this small and nonzero counts as transparent.
    m_effects.Window().SetAlpha(0.00005f);
    Frame();
    EXPECT_EQ(nullptr, m_eye->GetPupil());
    // The pupil made one window and one pooled shader; both are gone.
    EXPECT_EQ(windows[0] - 1, m_effects.System().PoolSizes()[0]);
    EXPECT_EQ(shaders - 1, ZephraEngine::ShaderManager::instance->GetPool().size());
    // Each show-and-hide round creates the pupil and frees it again, so the pools end where they
    // were after the first release.
    for (int round = 0; round < 3; ++round)
    {
        m_effects.Window().SetAlpha(1.0f);
        Frame();
        EXPECT_NE(nullptr, m_eye->GetPupil());
        m_effects.Window().SetAlpha(0.0f);
        Frame();
    }
    // With no pupil held, destroying the eye frees nothing further.
    m_eye.reset();
    EXPECT_EQ(windows[0] - 1, m_effects.System().PoolSizes()[0]);
    EXPECT_EQ(shaders - 1, ZephraEngine::ShaderManager::instance->GetPool().size());
}

TEST_F(EyeTest, FatalTexts)
{
    struct Case
    {
        XmlAttributes attributes;
        const wchar_t* text;
    };
    const Case cases[] = {
        {{}, L"Eye images incorrect!"},
        {{{"image", ""}}, L"Eye images incorrect!"},
        {{{"image", "pictures/missing.png"}}, L"Eye image not found!"},
        {{{"image", "..\\..\\pictures\\pupil.png"}}, L"Eye image not found!"},
        {{{"image", "/pictures/pupil.png"}}, L"Eye image not found!"},
    };
    for (const Case& c : cases)
    {
        // Each case builds a fresh eye, so the previous one is dropped before Make.
        m_eye.reset();
        // AbortMessage runs the lambda and returns the fatal text it raised. A missing or empty
        // image gives one text. A path that climbs out of the data folder, or starts at the root,
        // is treated like a missing file.
        EXPECT_EQ(c.text, SceneTestSystem::AbortMessage(
                              [&]
                              {
                                  Make(c.attributes);
                                  Frame();
                              }));
    }
}

TEST_F(EyeTest, ThePupilIsDrawnOnItsCircle)
{
    Make({{"image", "pictures/pupil.png"}, {"radius", "20"}});
    // The cursor is straight above the centre, so the pupil's 8-unit square is centred at (400,
    // 320).
    FrameAt(400, 500);
    m_effects.Draw();
    // Straight up: the pupil's centre is 20 units above the layer's origin.
    EXPECT_EQ(kPupilColour, m_effects.At(400, 320));
    // This point lies 3 units left of and below the pupil's centre, which is still inside its
    // square.
    EXPECT_EQ(kPupilColour, m_effects.At(397, 317));
    // The layer's centre and the point 20 to its right stay empty while the pupil is above.
    EXPECT_EQ(0u, m_effects.At(400, 300));
    EXPECT_EQ(0u, m_effects.At(420, 300));
    // A cursor far to the right moves the pupil's centre to (420, 300).
    FrameAt(700, 300);
    m_effects.Draw();
    EXPECT_EQ(kPupilColour, m_effects.At(420, 300));
    EXPECT_EQ(0u, m_effects.At(400, 320));
}

} // namespace
