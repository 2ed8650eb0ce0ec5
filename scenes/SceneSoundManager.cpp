/*
 * Tracks the sounds a scene starts through the shared sound catalogue, keyed by name, along with a
 * mute flag and a volume multiplier for each numbered group. PlaySound filters on pause and mute,
 * and StartSound then plays the sound and records it. Update polls the catalogue once a frame to
 * derive each record's playing, active and one-update complete flags. Scene pause and group mute
 * both pause catalogue sounds, and each resume path checks the other, so a sound resumes only
 * while the scene runs and its group is unmuted. SaveState keeps the surviving sounds and the
 * muted groups; LoadState rebuilds the groups first, then restarts the sounds.
 */
#include "scenes/SceneSoundManager.h"

#include "engine/core/Sound.h"
#include "scenes/SceneSoundManagerState.h"
#include "tools/SoundCatalogue.h"

using GameTools::SoundCatalogue;

namespace SceneTools
{

namespace
{
// Passed as the fade when muting pauses a group's playing sounds; scene pause and load use no
// fade.
constexpr float kMuteFade = 0.5f;
constexpr float kLeaveFade = 1.2f;
} // namespace

SceneSoundManager::SceneSoundManager(SoundCatalogue* catalogue) : m_catalogue(catalogue) {}

SceneSoundManager::~SceneSoundManager()
{
    if (m_catalogue == nullptr)
        return;
    for (const auto& [name, record] : m_sounds)
        m_catalogue->StopSound(name, true, kLeaveFade);
}

bool SceneSoundManager::IsMuted(std::uint32_t group) const
{
    const auto found = m_groups.find(group);
    // A group that was never muted or given a multiplier has no entry and counts as unmuted.
    return found != m_groups.end() && found->second.muted;
}

float SceneSoundManager::MultiplierOf(std::uint32_t group) const
{
    const auto found = m_groups.find(group);
    // A group without an entry plays at the full factor of 1.
    return found == m_groups.end() ? 1.0f : found->second.volumeMultiplier;
}

void SceneSoundManager::PlaySound(const std::string& name, std::uint32_t group)
{
    // A sound in a muted group is refused outright rather than started paused, so it gets no
    // record either.
    if (m_catalogue == nullptr || m_paused || IsMuted(group))
        return;
    StartSound(name, group);
}

void SceneSoundManager::StartSound(const std::string& name, std::uint32_t group)
{
    m_catalogue->PlaySound(name, false, 0.0f);
    // Every instance takes the group's factor, so none plays at another
    // scene's or at full volume.
    m_catalogue->SetSoundVolume(name, MultiplierOf(group));
    // try_emplace keeps an existing record, so replaying a name under another group leaves its
    // first group in place for later mute and volume changes.
    const auto [found, made] = m_sounds.try_emplace(name);
    SceneSoundRecord& record = found->second;
    if (made)
        record.group = group;
    // Only active and complete are reset here; playing is left for Update to set from the
    // catalogue.
    record.active = true;
    record.complete = false;
}

void SceneSoundManager::Update()
{
    if (m_catalogue == nullptr)
        return;
    for (auto& [name, record] : m_sounds)
    {
        const std::int32_t state = m_catalogue->GetSoundState(name);
        // Any state other than playing or stopped, such as paused, leaves active as it was.
        if (state == SoundCatalogue::SOUND_PLAYING)
            record.active = true;
        else if (state == SoundCatalogue::SOUND_STOPPED)
            record.active = false;
        // A worked trace: updates seeing playing, stopped, stopped give complete values of false,
        // true, false, because on the third update playing is already false and the flag is
        // cleared.
        if (record.playing && !record.active)
            record.complete = true;
        else if (!record.playing && !record.active && record.complete)
            record.complete = false;
        record.playing = state == SoundCatalogue::SOUND_PLAYING;
    }
}

void SceneSoundManager::SetPaused(bool paused)
{
    if (m_catalogue == nullptr || paused == m_paused)
        return;
    m_paused = paused;
    for (const auto& [name, record] : m_sounds)
    {
        if (paused)
        {
            // Only sounds the catalogue reports as playing are paused, with no fade.
            if (m_catalogue->GetSoundState(name) == SoundCatalogue::SOUND_PLAYING)
                m_catalogue->PauseSound(name, false, 0.0f);
        }
        else if (!IsMuted(record.group))
        {
            // A muted group stays paused until it is unmuted; a pause still
            // pending is called off.
            m_catalogue->ResumeSound(name);
        }
    }
}

void SceneSoundManager::SetSoundsGroupMuted(std::uint32_t group, bool muted)
{
    if (m_catalogue == nullptr)
        return;
    // The entry is made even for a group with no sounds yet, so a later PlaySound in that group is
    // refused.
    m_groups[group].muted = muted;
    for (const auto& [name, record] : m_sounds)
    {
        if (record.group != group)
            continue;
        if (muted)
        {
            // Only playing sounds get the fading pause; sounds already paused by the scene stay as
            // they are.
            if (m_catalogue->GetSoundState(name) == SoundCatalogue::SOUND_PLAYING)
                m_catalogue->PauseSound(name, true, kMuteFade);
        }
        else if (!m_paused)
        {
            // Also ends a mute fade still running: a quick mute and unmute
            // must not silence the group for good. While the scene is paused
            // the sounds wait for its resume.
            m_catalogue->ResumeSound(name);
        }
    }
}

void SceneSoundManager::SetSoundsGroupVolumeMultiplier(std::uint32_t group, float factor)
{
    if (m_catalogue == nullptr)
        return;
    // The factor is stored for later starts, since StartSound reads MultiplierOf. It replaces the
    // old factor rather than multiplying with it.
    m_groups[group].volumeMultiplier = factor;
    for (const auto& [name, record] : m_sounds)
    {
        if (record.group == group)
            m_catalogue->SetSoundVolume(name, factor);
    }
}

SceneSoundRecord& SceneSoundManager::FindSound(const std::string& name)
{
    // operator[] inserts a default record (group 0, all flags false) for an unknown name.
    return m_sounds[name];
}

void SceneSoundManager::SaveState(SceneSoundManagerState& state) const
{
    state.sounds.clear();
    state.mutedGroups.clear();
    if (m_catalogue != nullptr)
    {
        for (const auto& [name, record] : m_sounds)
        {
            // Sounds not active, or completed on the last update, are not saved.
            if (!record.active || record.complete)
                continue;
            SoundCatalogue::Entry* entry = m_catalogue->FindSound(name);
            if (entry == nullptr || entry->sound == nullptr)
                continue;
            const bool saveState = entry->sound->GetExtraFlag();
            // A sound is saved only if it loops or its catalogue sound has the extra flag set.
            if (!entry->loop && !saveState)
                continue;
            const std::int32_t soundState = m_catalogue->GetSoundState(name);
            if (soundState != SoundCatalogue::SOUND_PLAYING &&
                soundState != SoundCatalogue::SOUND_PAUSED)
                continue;
            // Only sounds with the extra flag keep a position; a looping sound without it is saved
            // at 0.
            state.sounds.push_back(
                {name, record.group, saveState ? m_catalogue->GetSoundPosition(name) : 0.0f});
        }
    }
    // Muted groups are saved even without a catalogue, in ascending order because m_groups is a
    // std::map.
    for (const auto& [group, record] : m_groups)
    {
        if (record.muted)
            state.mutedGroups.push_back(group);
    }
}

void SceneSoundManager::LoadState(const SceneSoundManagerState& state)
{
    m_sounds.clear();
    // The groups first, so each restored sound follows its restored group:
    // no live multiplier or mute carries over, and a sound of a muted group
    // is kept paused instead of playing through a mute fade.
    m_groups.clear();
    if (m_catalogue == nullptr)
        return;
    for (std::uint32_t group : state.mutedGroups)
        m_groups[group].muted = true;
    // A paused scene starts none, as PlaySound would.
    if (m_paused)
        return;
    for (const auto& saved : state.sounds)
    {
        // After the clear, every group's multiplier is 1 here, so restored sounds play at full
        // factor.
        StartSound(saved.name, saved.group);
        SoundCatalogue::Entry* entry = m_catalogue->FindSound(saved.name);
        if (entry != nullptr && entry->sound != nullptr && entry->sound->GetExtraFlag())
            m_catalogue->SetSoundPosition(saved.name, saved.position);
        // StartSound ignores mute, so a sound of a muted group is paused right after it starts.
        if (IsMuted(saved.group))
            m_catalogue->PauseSound(saved.name, false, 0.0f);
    }
}

} // namespace SceneTools
