// Reads the input as data\texts\texts.xml into a text tool, then as
// data\fonts\fonts.xml and as the font.xml of every listed folder (and of the
// folder "f") into a font tool, over a GUI manager on a render system that
// keeps its buffers in memory. Every lookup the tools offer runs on what they
// kept.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/Locale.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/Camera.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ModelManager.h"
#include "fuzz/MemoryRenderSystem.h"
#include "tools/GUIFontTool.h"
#include "tools/GUITextTool.h"

using namespace ZephraEngine;

namespace
{

struct Services
{
    Services()
    {
        char pattern[] = "/tmp/text_lists_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        folder = made;
        std::filesystem::create_directories(folder / "data" / "texts");
        std::filesystem::create_directories(folder / "data" / "fonts" / "f");
        SetProcessLocale();
        log = std::make_unique<MessageManager>(L"fuzz", L"fuzz", false, false, L"");
        MessageManager::instance = log.get();
        files = std::make_unique<FileManager>(folder.wstring(), false);
        FileManager::instance = files.get();
        RenderSystem::instance = &render;
        cameras = std::make_unique<CameraManager>();
        CameraManager::instance = cameras.get();
        models = std::make_unique<ModelManager>();
        ModelManager::instance = models.get();
        gui = std::make_unique<GUIManager>();
        GUIManager::instance = gui.get();
    }

    std::filesystem::path folder;
    std::unique_ptr<MessageManager> log;
    std::unique_ptr<FileManager> files;
    TestSupport::CameraRenderSystem render;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<ModelManager> models;
    std::unique_ptr<GUIManager> gui;
};

void Write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Services services;
    const std::filesystem::path dataFolder = services.folder / "data";
    Write(dataFolder / "texts" / "texts.xml", data, size);
    Write(dataFolder / "fonts" / "fonts.xml", data, size);
    Write(dataFolder / "fonts" / "f" / "font.xml", data, size);

    {
        const GUITools::GUITextTool texts;
        std::vector<std::string> keys;
        int checked = 0;
        for (std::size_t i = 0; i < texts.GetTextCount(); ++i)
        {
            const std::string key(texts.GetKeyAt(i));
            if (!texts.HasText(key) || texts.GetText(key) != texts.GetTextAt(i) ||
                (i > 0 && texts.GetKeyAt(i - 1) >= key))
                __builtin_trap();
            // A few paths only: every key under every key grows with the cube
            // of the nesting depth.
            if (checked++ < 16)
                texts.GetKeysUnder(key, keys);
        }
    }
    {
        const GUITools::GUIFontTool fonts;
        GUITools::GUIFontTool folderFont;
        folderFont.LoadFontFolder("f", "f");
    }
    if (!services.gui->GetFontManager().GetFontsByName().empty())
        __builtin_trap();
    SetProcessLocale();
    services.log->ClearFrameMessages();
    return 0;
}
