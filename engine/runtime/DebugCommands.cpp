/*
 * Implements three developer commands kept as configuration variables: it registers them and, when
 * called each frame, takes any that is pending and writes its report to the message log.
 * TakeCommand is the shared test: a command counts as pending while its value reads false, and
 * taking it sets the flag true again, so each trigger is reported once. The reports read the
 * texture manager passed in and the published shader, model and sound managers.
 */
#include "engine/runtime/DebugCommands.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/SoundManager.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureManager.h"

namespace ZephraEngine
{

bool TakeCommand(const char* name)
{
    if (Config::instance->GetBool(name))
        return false;
    // The flag is set before any report is written, so a second call in the same frame finds the
    // command idle.
    Config::instance->SetCommandFlag(name, true);
    return true;
}

void RegisterDebugCommands()
{
    Config& config = *Config::instance;
    // Registered as commands with no bound field and an empty default; ProcessDebugCommands looks
    // them up by these same names.
    config.AddVariable("d_get_used_video_memory_size", CONFIG_TYPE_COMMAND, false, nullptr, "");
    config.AddVariable("d_get_manages_occupation", CONFIG_TYPE_COMMAND, false, nullptr, "");
    config.AddVariable("d_get_loaded_textures", CONFIG_TYPE_COMMAND, false, nullptr, "");
}

void ProcessDebugCommands(TextureManager& textures)
{
    MessageManager& log = *MessageManager::instance;
    if (TakeCommand("d_get_used_video_memory_size"))
    {
        char text[64];
        // Bytes divided by 1048576 give mebibytes to two decimals: 5242880 bytes prints as 5.00.
        std::snprintf(text, sizeof(text), "%.2f",
                      static_cast<double>(textures.GetUsedVideoMemory()) / 1048576.0);
        log.Write(L"Video Memory Used: " + NarrowToWide(text) + L" Mb");
    }
    if (TakeCommand("d_get_manages_occupation"))
    {
        log.Write(L"Shader count: " + UIntToWString(static_cast<std::uint32_t>(
                                          ShaderManager::instance->GetPool().size())));
        log.Write(L"Textures count: " +
                  UIntToWString(static_cast<std::uint32_t>(textures.GetTextures().size())));
        log.Write(L"Models count: " +
                  UIntToWString(ModelManager::instance->GetStatistics().modelCount));
        // The sound manager is absent when sound failed to start, and the count then reads 0.
        const std::uint32_t sounds =
            SoundManager::instance != nullptr
                ? static_cast<std::uint32_t>(SoundManager::instance->GetLiveIds().size())
                : 0;
        log.Write(L"Sounds count: " + UIntToWString(sounds));
    }
    if (TakeCommand("d_get_loaded_textures"))
    {
        // A copy is sorted, so the manager's own list keeps its order. stable_sort keeps textures
        // of equal size in that order, and the smallest texture is printed as number 0.
        std::vector<Texture2D*> loaded = textures.GetTextures();
        std::stable_sort(loaded.begin(), loaded.end(),
                         [](const Texture2D* a, const Texture2D* b)
                         { return a->GetMemorySize() < b->GetMemorySize(); });
        for (std::size_t i = 0; i < loaded.size(); ++i)
        {
            log.Write(L"Texture " + UIntToWString(static_cast<std::uint32_t>(i), 5, true) + L": " +
                      NarrowToWide(loaded[i]->GetName()) + L" (used memory: " +
                      UIntToWString(loaded[i]->GetMemorySize()) + L")");
        }
    }
}

} // namespace ZephraEngine
