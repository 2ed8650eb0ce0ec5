/*
 * Owns sounds in an id-indexed slot table with freed ids reused oldest first, and owns the buffer
 * manager, which it registers with the sound system. Play, pause and stop requests wait in a map
 * keyed by sound, one per sound. Update runs them while enabled, then updates every live sound and
 * finally every buffer.
 */
#include "engine/core/SoundManager.h"

#include <algorithm>

#include "engine/core/Sound.h"
#include "engine/core/SoundBufferManager.h"
#include "engine/core/SoundSystem.h"

namespace ZephraEngine
{

SoundManager::SoundManager() : m_bufferManager(std::make_unique<SoundBufferManager>())
{
    SoundSystem::instance->SetBufferManager(m_bufferManager.get());
}

SoundManager::~SoundManager()
{
    m_freeIds.clear();
    // Requests are dropped before the sounds they point to are deleted.
    m_requests.clear();
    for (std::int32_t id : m_liveIds)
    {
        delete m_sounds[static_cast<std::size_t>(id)];
    }
    m_liveIds.clear();
    m_sounds.clear();
    // Unregisters only if the system still points at this manager's buffers, so a newer
    // registration is left alone.
    if (SoundSystem::instance && SoundSystem::instance->GetBufferManager() == m_bufferManager.get())
    {
        SoundSystem::instance->SetBufferManager(nullptr);
    }
    m_bufferManager.reset();
}

Sound* SoundManager::CreateSound(const std::string& fileName, bool preload, bool extraFlag)
{
    // Made before its id is taken, so a throw leaves no empty live slot.
    Sound* sound = SoundSystem::instance->CreateSound(fileName, preload, extraFlag);
    std::int32_t id;
    if (!m_freeIds.empty())
    {
        id = m_freeIds.front();
        m_freeIds.pop_front();
    }
    else
    {
        // New ids count up from 0; resize pads with null so every slot up to the id exists.
        id = m_nextId++;
    }
    m_liveIds.push_back(id);
    if (static_cast<std::size_t>(id) >= m_sounds.size())
    {
        m_sounds.resize(static_cast<std::size_t>(id) + 1, nullptr);
    }
    m_sounds[static_cast<std::size_t>(id)] = sound;
    return sound;
}

void SoundManager::ReleaseSound(Sound* sound)
{
    // A linear search by pointer; -1 covers null and sounds of another manager.
    const std::int32_t id = GetSoundId(sound);
    if (id < 0)
    {
        return;
    }
    // A request left queued would reach the deleted sound at the next update.
    m_requests.erase(sound);
    delete sound;
    m_sounds[static_cast<std::size_t>(id)] = nullptr;
    m_freeIds.push_back(id);
    m_liveIds.erase(std::find(m_liveIds.begin(), m_liveIds.end(), id));
}

void SoundManager::Play(Sound* sound, bool now)
{
    if (!sound)
    {
        return;
    }
    if (now && m_enabled)
    {
        sound->Play();
        sound->ApplyPendingPosition();
        return;
    }
    // Deferred plays, and any play while disabled, wait for the next enabled Update.
    m_requests[sound] = REQUEST_PLAY;
}

void SoundManager::QueueRequest(Sound* sound, Request request)
{
    if (sound)
    {
        m_requests[sound] = request;
    }
}

void SoundManager::Update(bool enabled)
{
    m_enabled = enabled;
    if (enabled)
    {
        // Moved out and cleared first, because a moved-from map is left in an unspecified state;
        // this way m_requests is known to be empty while these run. Entries run in pointer order,
        // not in the order they were queued.
        const std::map<Sound*, Request> requests = std::move(m_requests);
        m_requests.clear();
        for (const auto& [sound, request] : requests)
        {
            switch (request)
            {
            case REQUEST_PLAY:
                // m_enabled is already true here, so this plays at once instead of queueing again.
                Play(sound, true);
                break;
            case REQUEST_PAUSE:
                sound->Pause();
                break;
            case REQUEST_STOP:
                sound->Stop();
                break;
            }
        }
    }
    // Sounds update every frame, enabled or not, before the buffers refill.
    for (std::int32_t id : m_liveIds)
    {
        m_sounds[static_cast<std::size_t>(id)]->Update(enabled);
    }
    m_bufferManager->Update();
}

Sound* SoundManager::GetSound(std::int32_t id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_sounds.size())
    {
        return nullptr;
    }
    return m_sounds[static_cast<std::size_t>(id)];
}

std::int32_t SoundManager::GetSoundId(const Sound* sound) const
{
    // Checked first because freed slots hold null, and find would match one of them.
    if (!sound)
    {
        return -1;
    }
    const auto slot = std::find(m_sounds.begin(), m_sounds.end(), sound);
    return slot == m_sounds.end() ? -1 : static_cast<std::int32_t>(slot - m_sounds.begin());
}

} // namespace ZephraEngine
