// The effects factory: which effect a layer's attributes make (or the error
// line), sparkles that follow the difficulty option, effects that outlive
// the keeper they were built from, and the makers' references from the game
// logic and the menu.

#include "game/logic/effects/EffectsFactory.h"

#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "game/logic/GameLogic.h"
#include "game/logic/HintSkipTimings.h"
#include "game/logic/effects/Eye.h"
#include "game/logic/effects/Pyro.h"
#include "game/logic/effects/Rain.h"
#include "game/logic/effects/RainSplashes.h"
#include "game/logic/effects/Snow.h"
#include "game/logic/effects/Sparkles.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/Profile.h"
#include "quests/EffectBase.h"
#include "quests/EffectsManager.h"
#include "tests/game/logic/LayerEffectsSystem.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/LayerEffectFiles.h"
#include "tests/support/pyro/PyroFileWriter.h"
#include "tools/DataKeeper.h"

using namespace TestSupport;
using TheGame::EffectsFactory;

namespace
{

// Builds one effect at a time from the LayerEffectsSystem's layer. A glow Pyro file and a flat red
// 8 by 8 image are written where the cases refer to them.
class EffectsFactoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_effects.Ok());
        const Bytes glow = MakePyroFile(GlowEffect());
        m_effects.WriteFile("data/scenes/common/particles/glow.pyro",
                            std::string(glow.begin(), glow.end()));
        const Bytes png = FlatPng(8, 8, 0xFF0000);
        m_effects.WriteFile("pupil.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override { m_effect.reset(); }

    // Releases the previous effect before the layer is reloaded, then makes a factory with no
    // resources, the given keeper and timings, and the system's variables.
    std::unique_ptr<VovizUrozez::EffectBase> Create(const XmlAttributes& attributes,
                                                    const TheGame::HintSkipTimings* timings,
                                                    GameTools::DataKeeper& keeper)
    {
        m_effect.reset();
        m_effects.Load(attributes);
        EffectsFactory factory(nullptr, keeper, timings, m_effects.Variables());
        return factory.Create(m_effects.Layer());
    }

    // Runs one 20 ms frame that updates the current effect.
    void Frame()
    {
        m_effects.Frame(20, [&] { m_effect->Update(false); });
    }

    LayerEffectsSystem m_effects;
    TheGame::HintSkipTimings m_timings;
    std::unique_ptr<VovizUrozez::EffectBase> m_effect;
};

TEST_F(EffectsFactoryTest, AttributesChooseTheEffect)
{
    struct Case
    {
        XmlAttributes attributes;
        bool withTimings;
        const std::type_info* type; // null: none, with the error line
    };
    // Sparkles alone, without timings, make nothing. Effect names match case-sensitively, so
    // "Rain" and "" are unknown.
    const Case cases[] = {
        {{{"effect", "rain"}}, true, &typeid(TheGame::Rain)},
        {{{"effect", "snow"}}, true, &typeid(TheGame::Snow)},
        {{{"effect", "eye"}, {"image", "pupil.png"}}, true, &typeid(TheGame::Eye)},
        {{{"effect", "rain_splashes"}}, true, &typeid(TheGame::RainSplashes)},
        {{{"effect", "pyro"}, {"effect_file", "glow.pyro"}}, false, &typeid(TheGame::Pyro)},
        // Sparkles win over the effect, whatever their value.
        {{{"sparkles", ""}, {"effect", "rain"}, {"effect_file", "glow.pyro"}},
         true,
         &typeid(TheGame::Sparkles)},
        // The menu has no difficulty timings: the effect decides.
        {{{"sparkles", "1"}, {"effect", "rain"}}, false, &typeid(TheGame::Rain)},
        {{{"sparkles", "1"}}, false, nullptr},
        {{{"effect", "Rain"}}, true, nullptr},
        {{{"effect", ""}}, true, nullptr},
    };
    // Counts the rows that make nothing; after each row the log must hold exactly that many error
    // lines, so a row that makes an effect adds none.
    int errors = 0;
    for (const Case& c : cases)
    {
        // Traces each row by its last attribute.
        SCOPED_TRACE(c.attributes.back().first + "=" + c.attributes.back().second);
        m_effect = Create(c.attributes, c.withTimings ? &m_timings : nullptr, m_effects.Keeper());
        if (c.type == nullptr)
        {
            EXPECT_EQ(nullptr, m_effect);
            ++errors;
        }
        else
        {
            ASSERT_NE(nullptr, m_effect);
            const VovizUrozez::EffectBase& made = *m_effect;
            EXPECT_EQ(*c.type, typeid(made));
        }
        EXPECT_EQ(errors, m_effects.LogCount(L"Layer 'fx' defines unknown effect!"));
    }
}

TEST_F(EffectsFactoryTest, SparklesFollowTheOptionAndTheControl)
{
    m_effect =
        Create({{"sparkles", "1"}, {"effect_file", "glow.pyro"}}, &m_timings, m_effects.Keeper());
    // The sparkles effect holds a Pyro whose visibility is checked frame by frame.
    TheGame::Pyro& pyro = static_cast<TheGame::Sparkles&>(*m_effect).GetPyro();
    Frame();
    EXPECT_FALSE(pyro.IsShown());
    // The sparkles show only while the difficulty option is on and the layer's window is enabled;
    // disabling the window also drops the emitter.
    m_timings.sparklesHiddenObjects = true;
    Frame();
    EXPECT_TRUE(pyro.IsShown());
    m_effects.Window().SetEnabled(false);
    Frame();
    EXPECT_FALSE(pyro.IsShown());
    EXPECT_EQ(nullptr, pyro.GetEmitter());
    m_effects.Window().SetEnabled(true);
    Frame();
    EXPECT_TRUE(pyro.IsShown());
    m_timings.sparklesHiddenObjects = false;
    Frame();
    EXPECT_FALSE(pyro.IsShown());
}

TEST_F(EffectsFactoryTest, EffectsDrawAfterTheirKeeperIsGone)
{
    const char* const kinds[] = {"rain", "snow", "rain_splashes", "eye"};
    for (const char* kind : kinds)
    {
        SCOPED_TRACE(kind);
        {
            // The menu's keeper lives for the pass only.
            auto keeper = std::make_unique<GameTools::DataKeeper>();
            // The shaders that each kind needs are added to the short-lived keeper, and the effect
            // is made without timings.
            AddEffectStrip(*keeper, TheGame::Rain::kShader, 8, 8, 0xFFFFFF);
            AddEffectStrip(*keeper, TheGame::Snow::kShader, 32, 32, 0xFFFFFF);
            AddSplashShader(*keeper, TheGame::RainSplashes::kDefaultShader, 4);
            m_effect = Create({{"effect", kind}, {"image", "pupil.png"}}, nullptr, *keeper);
        }
        // The keeper is gone by this point; three frames of update and draw follow.
        ASSERT_NE(nullptr, m_effect);
        for (int frame = 0; frame < 3; ++frame)
        {
            Frame();
            m_effects.Draw();
        }
        m_effect.reset();
    }
}

TEST(EffectsFactoryWiringTest, TheGameLogicAndTheMenuGiveTheirReferences)
{
    GameLogicHarness harness;
    harness.Start();
    // The menu: its own keeper, no game data, no timings.
    ASSERT_FALSE(harness.EffectsMade().empty());
    // The first maker call is the menu's.
    EXPECT_EQ(nullptr, harness.EffectsMade()[0].dataKeeper);
    EXPECT_EQ(nullptr, harness.EffectsMade()[0].timings);
    const std::size_t before = harness.EffectsMade().size();

    std::unique_ptr<TheGame::GameLogic> logic = harness.Make("harbour");
    ASSERT_LT(0, harness.LoadFully(*logic));
    // Loading the location adds exactly one call, carrying the location's keeper, data, timings
    // and variables.
    ASSERT_EQ(before + 1, harness.EffectsMade().size());
    const GameLogicHarness::EffectsMakerCall& call = harness.EffectsMade().back();
    EXPECT_NE(nullptr, call.dataKeeper);
    EXPECT_EQ(&harness.LocationData(), static_cast<TheGame::GameLogicData*>(call.resources));
    EXPECT_EQ(&logic->GetTimings(), call.timings);
    EXPECT_EQ(&logic->GetVariables(), call.variables);
}

TEST(EffectsFactoryWiringTest, TheSampleHarbourRunsItsEffects)
{
    GameLogicHarness harness;
    // Called before Start, so that the harness uses the game's own effects.
    GameLogicHarness::UseGameEffects();
    harness.Start();
    for (const bool sparkles : {false, true})
    {
        SCOPED_TRACE(sparkles);
        harness.Profile().GetDifficulty().sparklesHiddenObjects = sparkles;
        std::unique_ptr<TheGame::GameLogic> logic = harness.Make("harbour");
        ASSERT_LT(0, harness.LoadFully(*logic));
        // Rain, the eye and the lamp's glow; the crate's sparkles with the
        // option.
        const auto& effects = logic->GetEffects()->GetEffects();
        // Four effects with the option on, three without it.
        ASSERT_EQ(sparkles ? 4u : 3u, effects.size());
        // The rain is made first.
        const VovizUrozez::EffectBase& first = *effects[0];
        EXPECT_EQ(typeid(TheGame::Rain), typeid(first));
        for (int frame = 0; frame < 3; ++frame)
        {
            harness.RunFrames(1);
            for (const auto& effect : effects)
                effect->Update(false);
        }
    }
}

} // namespace
