#pragma once

// A running engine on an 800 x 600 virtual screen with a console made the
// way a shell makes one: a font from the font maker under "console" and a
// dark generated background picture.

#include <cstdint>
#include <string>

#include "tests/runtime/EngineFixture.h"
#include "tests/support/platform/SdlEvents.h"

namespace ZephraEngine
{
class Console;
}

namespace TestSupport
{

class ConsoleFixture
{
public:
    static constexpr std::uint32_t kFontPixels = 16;

    // fontName other than "console" names a font nobody registered;
    // settingsFile, when not empty, is the settings file the engine reads.
    explicit ConsoleFixture(float size = 308.0f, float speed = 1000.0f,
                            const std::string& fontName = "console",
                            const std::string& settingsFile = "");

    ZephraEngine::Console& Get() { return *m_console; }
    EngineFixture& Engine() { return m_engine; }

    // A frame of 20 ms with the given text typed and then the keys pressed.
    void Frame(const char* text = nullptr, std::initializer_list<SDL_Scancode> keys = {});
    // Frames until the console is open (at most 100).
    void OpenFully();

private:
    EngineFixture m_engine;
    ZephraEngine::Console* m_console = nullptr;
};

} // namespace TestSupport
