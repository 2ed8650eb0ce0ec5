/*
 * Checks that only the exact value "1" in _engine_game_exit ends the game. The end is seen as the
 * config's "exit" flag reading false after the next frame. Each case starts a fresh game and
 * resets it at the end, so one case's trigger cannot leak into the next.
 */
#include "game/shell/GameHandlerGameExit.h"

#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"

namespace
{

class GameHandlerGameExitTest : public GameTests::GameFixture
{
};

} // namespace

TEST_F(GameHandlerGameExitTest, OnlyExactlyOneEndsTheGameAfterTheFrame)
{
    struct Case
    {
        const char* value;
        bool ends;
    };
    for (const Case& c : {Case{"1", true}, Case{" 1", false}, Case{"1 ", false}, Case{"11", false},
                          Case{"2", false}, Case{"", false}})
    {
        SCOPED_TRACE(c.value);
        Start();
        Frames(2);
        EXPECT_TRUE(ZephraEngine::Config::instance->GetBool("exit"));
        m_game->GetVariables().SetVar("_engine_game_exit", c.value);
        Frames(1);
        // "exit" is a command: false once triggered.
        EXPECT_EQ(c.ends, !ZephraEngine::Config::instance->GetBool("exit"));
        m_game.reset();
    }
}
