/*
 * Fills the options handler's settings record either from what the game uses now or from the
 * registered defaults. Volumes come from the sound catalogue's groups or from configuration
 * defaults parsed as numbers. The video and cursor flags come from the configuration service or
 * are set on. Neither loader applies anything.
 */
#include "framework/GameHandlerOptionsBase.h"

#include <cstdlib>

#include "engine/core/Config.h"
#include "tools/SoundCatalogue.h"

using namespace ZephraEngine;

namespace GameFramework
{
namespace
{

// Looks the group up by name and reads its volume. When GetGroup yields no group, 0 stands in, so
// a catalogue without a "voices" group shows that volume as 0.
float GroupVolume(const GameTools::SoundCatalogue& catalogue, const char* name)
{
    const auto* group = catalogue.GetGroup(catalogue.FindGroup(name));
    return group != nullptr ? group->volume : 0.0f;
}

// The registered default is text. atof turns it into a float and gives 0 for text that does not
// start with a number: "0.7" gives 0.7, "loud" gives 0.
float DefaultOf(const char* name)
{
    return static_cast<float>(std::atof(Config::instance->GetDefault(name).c_str()));
}

} // namespace

GameHandlerOptionsBase::GameHandlerOptionsBase(GameTools::SoundCatalogue* catalogue)
    : m_catalogue(catalogue)
{
}

// The catalogue must not be null; it is dereferenced once for each of the four groups.
void GameHandlerOptionsBase::LoadCurrentSettings()
{
    m_settings.musicVolume = GroupVolume(*m_catalogue, "music");
    m_settings.environmentVolume = GroupVolume(*m_catalogue, "environment");
    m_settings.soundVolume = GroupVolume(*m_catalogue, "sounds");
    m_settings.voiceVolume = GroupVolume(*m_catalogue, "voices");
    m_settings.fullScreen = Config::instance->IsFullScreen();
    m_settings.wideScreen = Config::instance->IsWideScreen();
    // Any nonzero integer text counts as on: "1" or "2" gives true, while "0" or non-numeric text
    // gives false.
    m_settings.customCursors =
        std::atoi(Config::instance->GetValue("ui_custom_cursors").c_str()) != 0;
}

bool GameHandlerOptionsBase::LoadDefaultSettings()
{
    m_settings.musicVolume = DefaultOf("g_music_volume");
    m_settings.environmentVolume = DefaultOf("g_environment_volume");
    m_settings.soundVolume = DefaultOf("g_sound_volume");
    m_settings.voiceVolume = DefaultOf("g_voice_volume");
    // No registered default is read for these three; each is simply set on. The method always
    // returns true.
    m_settings.fullScreen = true;
    m_settings.wideScreen = true;
    m_settings.customCursors = true;
    return true;
}

} // namespace GameFramework
