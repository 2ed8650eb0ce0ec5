#pragma once

// The game over the build's sample content (or a copy of it a test changes
// first), windowed, on a fake clock, with pushed input.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/FileSystem.h"
#include "compat/win32/WindowSystem.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/platform/Window.h"
#include "engine/resources/ModelManager.h"
#include "framework/GameIdentity.h"
#include "game/shell/Game.h"
#include "game/shell/GameLoader.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/game/BackBuffer.h"
#include "tests/support/game/GameStart.h"
#include "tests/support/platform/SdlEvents.h"

namespace GameTests
{

class GameFixture : public ::testing::Test
{
protected:
    GameFixture()
        : m_clock(1000000000ull), m_data("XDG_DATA_HOME", (m_folder.Path() / "data").string()),
          m_config("XDG_CONFIG_HOME", (m_folder.Path() / "config").string())
    {
        m_desktop.width = 1920;
        m_desktop.height = 1080;
        m_desktop.workArea = RECT{0, 0, 1920, 1040};
        compat::SetDisplayDescription(&m_desktop);
        m_adapter.desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
        m_adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
        compat::SetD3D8DisplayDescription(&m_adapter);
        TestSupport::UseHeadlessVideo();
        // A windowed start, as a settings file of a player who chose it.
        m_folder.WriteFile("data/Ternwick Games/Quillmora Vostrand Marnith Edition/"
                           "Quillmora Vostrand Marnith Edition.ini",
                           "v_fullscreen 0\nv_widescreen 0\n");
        compat::InvalidatePathCache();
    }

    ~GameFixture() override
    {
        m_game.reset();
        compat::SetD3D8DisplayDescription(nullptr);
        compat::SetDisplayDescription(nullptr);
    }

    // A copy of the sample content for a test to change before Start.
    std::filesystem::path OwnInstall()
    {
        const std::filesystem::path install = m_folder.Path() / "install";
        if (!std::filesystem::exists(install))
        {
            const std::filesystem::path sample = std::filesystem::path(QM_SAMPLE_FOLDER);
            std::filesystem::create_directories(install);
            for (const char* part : {"data", "logos"})
                std::filesystem::copy(sample / part, install / part,
                                      std::filesystem::copy_options::recursive);
        }
        m_install = install.wstring();
        return install;
    }

    void Start() { m_game = TestSupport::StartGame(m_install); }

    // Ends the game and starts it again over the same folders.
    void Restart()
    {
        m_game.reset();
        Start();
    }

    void Frames(int count, std::uint32_t milliseconds = 100)
    {
        for (int i = 0; i < count; ++i)
        {
            m_clock.AdvanceMilliseconds(milliseconds);
            m_game->Tick();
        }
    }

    std::uint32_t WindowId() const
    {
        return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
    }

    // A click at a point of the GUI's virtual screen (origin lower left).
    void Click(float x, float y)
    {
        const int windowX = static_cast<int>(x);
        const int windowY = 768 - static_cast<int>(y);
        TestSupport::PushMotion(WindowId(), windowX, windowY, 0, 0);
        Frames(1);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, true, windowX, windowY);
        Frames(1);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_LEFT, false, windowX, windowY);
        Frames(1);
    }

    // Play, on the menu's button, for a player who never chose a difficulty:
    // the menu asks first and the first choice, the relaxed one, is taken.
    void PlayAsANewPlayer()
    {
        Click(512.0f, 450.0f);
        for (int i = 0; i < 10 && m_game->GetVariables().GetVar("_is_in_difficulty_window") != "1";
             ++i)
            Frames(1);
        Click(262.0f, 478.0f);
    }

    // Frames until a variable holds value, thirty at most.
    void WaitFor(const char* name, const char* value)
    {
        for (int i = 0; i < 30 && m_game->GetVariables().GetVar(name) != value; ++i)
            Frames(1);
        ASSERT_EQ(value, m_game->GetVariables().GetVar(name)) << name;
    }

    void Type(const char* text)
    {
        TestSupport::PushText(WindowId(), text);
        Frames(1);
    }

    void PressKey(SDL_Scancode scancode, SDL_Keycode key)
    {
        TestSupport::PushKey(WindowId(), scancode, key, true);
        Frames(1);
        TestSupport::PushKey(WindowId(), scancode, key, false);
        Frames(1);
    }

    // The frame drawn again and read before it is presented: 1024 x 768
    // BGRA, rows from the top.
    std::vector<BYTE> Screen() const
    {
        TestSupport::BackBuffer buffer = TestSupport::ReadBackBuffer(true);
        if (buffer.width != 1024 || buffer.height != 768)
            ADD_FAILURE() << "no 1024 x 768 back buffer";
        buffer.bgra.resize(std::size_t(1024) * 768 * 4);
        return buffer.bgra;
    }

    // True when a line of this frame's log holds text.
    static bool Logged(const std::wstring& text)
    {
        for (const ZephraEngine::LogMessage& line :
             ZephraEngine::MessageManager::instance->GetFrameMessages())
        {
            if (line.text.find(text) != std::wstring::npos)
                return true;
        }
        return false;
    }

    std::filesystem::path UserFolder() const
    {
        return m_folder.Path() / "data" / "Ternwick Games" / "Quillmora Vostrand Marnith Edition" /
               "default";
    }

    // The main story's variables file of the saved player cut in half, as a
    // torn write leaves it; its path, empty when there is none.
    std::filesystem::path CutSavedStory() const
    {
        std::filesystem::path variables;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(UserFolder()))
        {
            if (entry.path().filename() == "_variables.ffs" &&
                entry.path().parent_path().filename() == "se")
                variables = entry.path();
        }
        if (!variables.empty())
            std::filesystem::resize_file(variables, std::filesystem::file_size(variables) / 2);
        compat::InvalidatePathCache();
        return variables;
    }

    TestSupport::TempDir m_folder;
    TestSupport::FakeClock m_clock;
    TestSupport::ScopedEnvironment m_data;
    TestSupport::ScopedEnvironment m_config;
    compat::DisplayDescription m_desktop;
    compat::D3D8DisplayDescription m_adapter;
    std::wstring m_install = QM_SAMPLE_FOLDER;
    std::unique_ptr<TheGame::Game> m_game;
};

} // namespace GameTests
