#pragma once

// The game's sounds by name: the entries of data\audio\audio.xml and the GUI's
// own sounds, sorted into volume groups bound to the settings, played, paused
// and stopped through the sound manager with optional fades.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class Sound;
}

namespace GameTools
{

template <typename T>
class XMLNode;

class SoundCatalogue
{
public:
    enum SoundState : std::int32_t
    {
        SOUND_PLAYING = 0,
        SOUND_PAUSED = 1,
        SOUND_STOPPED = 2,
    };

    struct Group
    {
        float fadeStart = 1.0f;
        float fadeTarget = 1.0f;
        // 0 to 1 while a fade runs.
        float fadeProgress = 1.0f;
        // Seconds.
        float fadeDuration = 1.0f;
        float fadeFactor = 1.0f;
        // 0 to 1.
        float volume = 1.0f;
        std::string name;
    };

    struct Entry
    {
        // Not unique: every instance of a sound carries its name.
        std::string name;
        std::int32_t group = 0;
        ZephraEngine::Sound* sound = nullptr;
        bool loop = false;
        bool fading = false;
        float fadeProgress = 0.0f;
        float fadeStart = 0.0f;
        float fadeTarget = 0.0f;
        float fadeDuration = 0.0f;
        float fadeFactor = 1.0f;
        bool stopAtFadeEnd = false;
        bool pauseAtFadeEnd = false;
        float volume = 1.0f;
        // Main-timer seconds.
        float lastPlayTime = 0.0f;
        // Never played: the double-start guard ignores lastPlayTime.
        bool played = false;
        // A fade ended in a stop or pause request the sound manager has not
        // carried out yet; the faded factor holds until it has.
        bool endRequestPending = false;
        // Order of the last real start (0: never started).
        std::uint64_t startOrder = 0;
    };

    // Registers the four volume settings (a saved value replaces the default)
    // and creates the groups.
    SoundCatalogue(float defaultMusicVolume, float defaultSoundVolume, float defaultVoiceVolume,
                   float defaultEnvironmentVolume);
    // Releases the catalogue's own sounds (not the GUI's) and detaches the
    // settings, keeping their last values for saving.
    virtual ~SoundCatalogue();

    SoundCatalogue(const SoundCatalogue&) = delete;
    SoundCatalogue& operator=(const SoundCatalogue&) = delete;

    // Takes over the sound manager's live sounds as GUI entries, then reads
    // data\audio\audio.xml; a missing or malformed file aborts.
    void Load();
    // Once a frame: runs the fades and sets every entry's volume.
    void Update();

    // Starts the least recently played instance of name; logs an unknown name.
    void PlaySound(const std::string& name, bool fadeIn, float fadeTime);
    // Every instance of name.
    void PauseSound(const std::string& name, bool fadeOut, float fadeTime);
    void StopSound(const std::string& name, bool fadeOut, float fadeTime);
    // These act on the instance of name started last (the first before any).
    // Seconds; 0 for an unknown name.
    float GetSoundPosition(const std::string& name);
    void SetSoundPosition(const std::string& name, float seconds);
    // A SoundState; a queued play reads as playing, an unknown name as stopped.
    std::int32_t GetSoundState(const std::string& name);
    // Every instance of name: a paused one plays again, and a pause still
    // pending (queued, or a fade-out that will end in one) is called off.
    void ResumeSound(const std::string& name);
    // The volume factor of every instance of name.
    void SetSoundVolume(const std::string& name, float factor);

    // Clamped to 0..1; an unknown group is ignored.
    void SetGroupVolume(const std::string& group, float volume);
    // From the group's current fade factor to target over time seconds.
    void FadeGroup(const std::string& group, float target, float time);

    // The first entry of name, or null.
    Entry* FindSound(const std::string& name);
    // Index, or -1.
    std::int32_t FindGroup(const std::string& name) const;
    // Index of the existing or a new group.
    std::int32_t AddGroup(const std::string& name);

    // Null for an index out of range.
    const Group* GetGroup(std::int32_t index) const;
    std::int32_t GetGuiGroup() const { return m_guiGroup; }
    const std::vector<std::unique_ptr<Entry>>& GetEntries() const { return m_entries; }

private:
    void ReadElements(XMLNode<char>& root);
    void AddSound(std::uint32_t count, const std::string& groupName, const std::string& name,
                  const std::string& file, bool loop, bool memory, bool saveState);
    // To silence over fadeTime, then a stop or a pause request.
    void FadeOut(Entry& entry, float fadeTime, bool stop);
    void ApplyVolume(Entry& entry);
    Entry* LastStarted(const std::string& name);
    std::int32_t StateOf(const Entry& entry) const;

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Group>> m_groups;
    float m_environmentVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_soundVolume = 1.0f;
    float m_voiceVolume = 1.0f;
    std::int32_t m_guiGroup = 0;
    std::int32_t m_voicesGroup = 0;
    std::int32_t m_soundsGroup = 0;
    std::int32_t m_musicGroup = 0;
    std::int32_t m_environmentGroup = 0;
    std::uint64_t m_startCount = 0;
};

} // namespace GameTools
