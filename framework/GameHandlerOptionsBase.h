#pragma once

// The base of the options windows: the settings record they show and edit.
// Applying it is the derived handler's work.

#include "framework/GameHandlerBase.h"

namespace GameTools
{
class SoundCatalogue;
}

namespace GameFramework
{

class GameHandlerOptionsBase : public GameHandlerBase
{
public:
    struct Settings
    {
        float musicVolume = 0.0f;
        float environmentVolume = 0.0f;
        float soundVolume = 0.0f;
        float voiceVolume = 0.0f;
        bool fullScreen = false;
        bool wideScreen = false;
        bool customCursors = false;
    };

    // The catalogue is not owned; the video settings are read from the
    // configuration service when needed.
    explicit GameHandlerOptionsBase(GameTools::SoundCatalogue* catalogue);

    // From the catalogue's groups (0 for a missing group) and the settings.
    virtual void LoadCurrentSettings();
    // The registered defaults of the volumes; the three flags true.
    virtual bool LoadDefaultSettings();

    const Settings& GetSettings() const { return m_settings; }

protected:
    GameTools::SoundCatalogue* m_catalogue = nullptr;
    Settings m_settings;
};

} // namespace GameFramework
