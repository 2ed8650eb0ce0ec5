#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"

namespace ZephraEngine
{

class Sound;
class SoundBufferManager;

// Owns every sound, hands out new ones, queues play, pause and stop requests
// and runs the per-frame update of sounds and buffers.
class SoundManager : public GlobalPointerHolder<SoundManager>
{
public:
    enum Request : std::int32_t
    {
        REQUEST_PLAY = 0,
        REQUEST_PAUSE = 1,
        REQUEST_STOP = 2,
    };

    // Needs the sound system instance; gives it the buffer manager.
    SoundManager();
    virtual ~SoundManager();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A new stopped sound, owned here until ReleaseSound.
    Sound* CreateSound(const std::string& fileName, bool preload, bool extraFlag);
    // Deletes a sound of this manager; null or a foreign sound is ignored.
    void ReleaseSound(Sound* sound);
    // now and enabled: plays at once; otherwise queued for the next Update,
    // replacing the sound's queued request.
    void Play(Sound* sound, bool now);
    // Queues a pause or stop request, replacing the sound's queued request.
    void QueueRequest(Sound* sound, Request request);
    // Once a frame: carries out queued requests while enabled, then updates
    // every sound and every buffer.
    void Update(bool enabled);

    bool IsEnabled() const { return m_enabled; }
    SoundBufferManager* GetBufferManager() const { return m_bufferManager.get(); }
    // Live ids in creation order.
    const std::vector<std::int32_t>& GetLiveIds() const { return m_liveIds; }
    Sound* GetSound(std::int32_t id) const;
    // The sound's id, or -1 when the manager does not hold it.
    std::int32_t GetSoundId(const Sound* sound) const;
    std::map<Sound*, Request>& GetRequests() { return m_requests; }

private:
    std::unique_ptr<SoundBufferManager> m_bufferManager;
    std::deque<std::int32_t> m_freeIds;
    std::vector<std::int32_t> m_liveIds;
    std::vector<Sound*> m_sounds;
    std::map<Sound*, Request> m_requests;
    std::int32_t m_nextId = 0;
    bool m_enabled = true;
};

} // namespace ZephraEngine
