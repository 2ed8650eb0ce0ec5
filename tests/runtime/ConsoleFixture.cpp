/*
 * Sets up a running engine with a console: settings and a background picture go into the engine's
 * folder before Start, then the generated font is registered and the console is made and published
 * as Console::instance. Frame queues typed text and key presses as SDL events for the engine
 * window and runs one engine frame. OpenFully repeats frames until the console is open.
 */
#include "tests/runtime/ConsoleFixture.h"

#include "engine/gui/GUIManager.h"
#include "engine/platform/Window.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Engine.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/fonts/FontMaker.h"
#include "tests/support/platform/SdlEvents.h"

using namespace ZephraEngine;

namespace TestSupport
{
namespace
{

constexpr const char* kMonoFace = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Needs GUIManager::instance, so it can run only after Start; the font is registered under the
// name "console".
void LoadConsoleFont(const TempDir& folder)
{
    FontMakerOptions options;
    options.face = kMonoFace;
    options.pixels = ConsoleFixture::kFontPixels;
    const MadeFont made = MakeFont(options);
    const std::filesystem::path fontFolder = folder.Path() / "data" / "fonts" / "console";
    WriteFontFolder(made, fontFolder, FontTextureName(fontFolder));
    const std::string base = "data\\fonts\\console\\font";
    ShaderDescriptor description(base + ".srf");
    // Source alpha over its inverse.
    description.SetBlending(true, 4, 5);
    GUIFont* font = GUIManager::instance->GetFontManager().LoadFont(false, "console", base + ".fnt",
                                                                    description);
    font->SetSize(static_cast<float>(made.pixels));
    font->SetSpaceWidth(made.spaceWidth);
    font->SetLineSpacing(made.lineSpacing);
}

} // namespace

ConsoleFixture::ConsoleFixture(float size, float speed, const std::string& fontName,
                               const std::string& settingsFile)
{
    // Written before Start so the engine reads it at start-up.
    if (!settingsFile.empty())
        m_engine.Folder().WriteFile("engine.ini", settingsFile);
    Picture background;
    background.width = background.height = 8;
    background.rgba.assign(8 * 8 * 4, 0);
    // Each pixel of the 8 x 8 picture keeps 0 in its first two channels and gets 40 and 255 in the
    // other two.
    for (std::size_t i = 0; i < background.rgba.size(); i += 4)
    {
        background.rgba[i + 2] = 40;
        background.rgba[i + 3] = 255;
    }
    const Bytes png = MakePng(background, 6);
    m_engine.Folder().WriteFile("data/console/console.png", std::string(png.begin(), png.end()));

    m_engine.Start();
    GUIManager::instance->SetVirtualScreen(800.0f, 600.0f);
    LoadConsoleFont(m_engine.Folder());
    ShaderDescriptor description;
    description.AddTexture("data\\console\\console", false, true);
    description.SetBlending(true, 4, 5);
    m_console = new Console(&description, fontName, m_engine.Get()->GetTitleWithVersion(), 0.95f,
                            size, speed);
    // The fixture never deletes m_console; the teardown tests expect the engine's Stop to empty
    // Console::instance.
    Console::instance = m_console;
}

void ConsoleFixture::Frame(const char* text, std::initializer_list<SDL_Scancode> keys)
{
    const std::uint32_t id = m_engine.WindowId();
    if (text != nullptr)
        PushText(id, text);
    for (SDL_Scancode key : keys)
    {
        PushKey(id, key, SDL_GetKeyFromScancode(key), true);
        PushKey(id, key, SDL_GetKeyFromScancode(key), false);
    }
    m_engine.Frame();
}

void ConsoleFixture::OpenFully()
{
    // The toggle key is pressed only from the closed state; the loop then stops after 100 frames
    // even if the console never opens.
    if (m_console->GetState() == CONSOLE_CLOSED)
        Frame(nullptr, {SDL_SCANCODE_GRAVE});
    for (int i = 0; i < 100 && m_console->GetState() != CONSOLE_OPEN; ++i)
        Frame();
}

} // namespace TestSupport
