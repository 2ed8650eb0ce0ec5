#pragma once

#include <cstdint>
#include <string>

#include "compat/win32/Win32Window.h"

namespace ZephraEngine
{

// The start-up record the shell fills; the engine keeps its own copy.
struct EngineSettings
{
    std::wstring applicationName;
    std::int32_t version = 0;
    // Empty: the program's folder.
    std::wstring rootFolder;
    bool saveConfigOnExit = false;
    // Empty: "Zephra Engine".
    std::wstring configName;
    bool logEnabled = false;
    bool logReopenPerLine = false;
    std::wstring logFolder;
    // Empty: applicationName.
    std::wstring logName;
    std::wstring configFolder;
    bool usePacks = true;
    HWND parentWindow = nullptr;
    std::int32_t iconId = 0;
    bool forceDefaultVideoMode = false;
    std::string defaultVideoMode = "800x600x32";
    bool forceDefaultFullScreen = false;
    bool defaultFullScreen = false;
    bool forceDefaultWideScreen = false;
    bool defaultWideScreen = false;
    bool freeWindowSize = false;
    bool stencilWanted = false;
    bool centreWindow = false;
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    std::uint32_t restoreMessage = 0;
    bool sound3D = false;
};

} // namespace ZephraEngine
