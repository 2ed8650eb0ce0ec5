#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "compat/win32/TerminationSignals.h"
#include "engine/core/Config.h"
#include "tests/game/GameFixture.h"

// SIGTERM, SIGINT and SIGHUP end the game as Quit does, also while another
// window has the focus and the game sleeps in its inactive wait.

using namespace GameTests;

namespace
{

using GameTermination = GameFixture;

} // namespace

TEST_F(GameTermination, ASignalEndsTheGameWhileItsWindowIsInactive)
{
    const std::filesystem::path settings = m_folder.Path() / "data" / "Ternwick Games" /
                                           "Quillmora Vostrand Marnith Edition" /
                                           "Quillmora Vostrand Marnith Edition.ini";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        Start();
        Frames(2);
        TestSupport::PushWindowEvent(WindowId(), SDL_WINDOWEVENT_FOCUS_LOST);
        Frames(3);
        ASSERT_FALSE(ZephraEngine::Window::instance->IsActive());

        const compat::TerminationSignals signals;
        std::raise(signal);
        Frames(1);
        // "exit" triggered: the loader's loop ends after this frame.
        EXPECT_FALSE(ZephraEngine::Config::instance->GetBool("exit"));
        EXPECT_TRUE(Logged(L"A termination signal ends the game."));

        // What Quit saves: the settings, with every saved variable.
        std::filesystem::remove(settings);
        m_game.reset();
        EXPECT_NE(std::string::npos, TestSupport::ReadWholeFile(settings).find("v_mode "));
    }
}
