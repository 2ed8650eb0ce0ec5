#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/Vector3.h"

namespace ZephraEngine
{

class Sound;
class SoundBuffer;
class SoundBufferManager;

// The abstract sound back end: makes sounds and sound buffers and holds the
// 3D listener. Created before the sound manager, destroyed after it.
class SoundSystem : public GlobalPointerHolder<SoundSystem>
{
public:
    SoundSystem() = default;
    virtual ~SoundSystem();

    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Per-frame device upkeep; called once a frame after the other managers.
    virtual void Refresh() {}
    // A new stopped sound playing fileName; owned by the caller (the sound manager).
    virtual Sound* CreateSound(const std::string& fileName, bool preload, bool extraFlag) = 0;
    // A new sound of the source's file and settings, with a buffer of its own.
    virtual Sound* CloneSound(Sound* source) = 0;
    // A new buffer that decodes through decodeBuffer (not owned); owned by the
    // buffer manager.
    virtual SoundBuffer* CreateSoundBuffer(const std::string& fileName, std::uint8_t* decodeBuffer,
                                           bool preload) = 0;
    // A new buffer sharing the source's decoded data.
    virtual SoundBuffer* CloneSoundBuffer(SoundBuffer* source, std::uint8_t* decodeBuffer) = 0;
    virtual void SetListenerPosition(float x, float y, float z);
    virtual void SetListenerOrientation(float frontX, float frontY, float frontZ, float topX,
                                        float topY, float topZ);
    // Listener at the origin, looking down -z with +y up.
    virtual void ResetListener();

    // Set by the sound manager's constructor; not owned.
    SoundBufferManager* GetBufferManager() const { return m_bufferManager; }
    void SetBufferManager(SoundBufferManager* bufferManager) { m_bufferManager = bufferManager; }

    const Vector3& GetListenerPosition() const { return m_listenerPosition; }
    const Vector3& GetListenerFront() const { return m_listenerFront; }
    const Vector3& GetListenerTop() const { return m_listenerTop; }

protected:
    SoundBufferManager* m_bufferManager = nullptr;
    Vector3 m_listenerPosition;
    Vector3 m_listenerFront;
    Vector3 m_listenerTop;
};

} // namespace ZephraEngine
