#pragma once

// A scene's view of the game's catalogued sounds: what it started, in which
// numbered group, whether each is playing or has just finished, and groups a
// script mutes or turns down. Without a catalogue nothing happens.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace GameTools
{
class SoundCatalogue;
}

namespace SceneTools
{

struct SceneSoundManagerState;

struct SceneSoundRecord
{
    // The group of the first play; 0 for a plain play.
    std::uint32_t group = 0;
    // Playing at the last update.
    bool playing = false;
    // Started and not yet seen stopped; stays set while paused.
    bool active = false;
    // Set by the update that finds the sound stopped after it played; for
    // one update.
    bool complete = false;
};

struct SceneSoundGroup
{
    bool muted = false;
    float volumeMultiplier = 1.0f;
};

class SceneSoundManager
{
public:
    // The catalogue is not owned and may be null.
    explicit SceneSoundManager(GameTools::SoundCatalogue* catalogue);
    // Fades every recorded sound out over 1.2 s.
    virtual ~SceneSoundManager();

    SceneSoundManager(const SceneSoundManager&) = delete;
    SceneSoundManager& operator=(const SceneSoundManager&) = delete;

    // Plays only while the scene runs and the group is not muted.
    void PlaySound(const std::string& name, std::uint32_t group);
    void SetPaused(bool paused);
    void SetSoundsGroupMuted(std::uint32_t group, bool muted);
    void SetSoundsGroupVolumeMultiplier(std::uint32_t group, float factor);
    // Once a frame.
    void Update();
    // The scene's record of name, made empty when missing.
    SceneSoundRecord& FindSound(const std::string& name);

    void SaveState(SceneSoundManagerState& state) const;
    void LoadState(const SceneSoundManagerState& state);

    bool IsPaused() const { return m_paused; }
    const std::map<std::string, SceneSoundRecord, std::less<>>& GetSounds() const
    {
        return m_sounds;
    }
    const std::map<std::uint32_t, SceneSoundGroup>& GetGroups() const { return m_groups; }

private:
    // Plays and records the sound whatever its group's mute.
    void StartSound(const std::string& name, std::uint32_t group);
    bool IsMuted(std::uint32_t group) const;
    float MultiplierOf(std::uint32_t group) const;

    GameTools::SoundCatalogue* m_catalogue;
    bool m_paused = false;
    std::map<std::string, SceneSoundRecord, std::less<>> m_sounds;
    std::map<std::uint32_t, SceneSoundGroup> m_groups;
};

} // namespace SceneTools
