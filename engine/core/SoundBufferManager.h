#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{

class SoundBuffer;

// Owns every sound buffer and the one decode buffer they all fill their data
// from. A file that does not stream is shared: a second buffer of it is a
// clone of the first and shares its decoded data on the device.
class SoundBufferManager
{
public:
    // One chunk: every fill, a whole buffer's too, goes through it a chunk
    // at a time.
    static constexpr std::uint32_t kDecodeBufferBytes = 0xC000;

    SoundBufferManager();
    virtual ~SoundBufferManager();

    SoundBufferManager(const SoundBufferManager&) = delete;
    SoundBufferManager& operator=(const SoundBufferManager&) = delete;

    // A new buffer of fileName, owned here until ReleaseSoundBuffer.
    SoundBuffer* GetSoundBuffer(const std::string& fileName, bool preload);
    // Deletes a buffer of this manager; null or a foreign buffer is ignored.
    void ReleaseSoundBuffer(SoundBuffer* buffer);
    // Runs every live buffer's stream refill, in id order.
    void Update();

    // Live ids in creation order.
    const std::vector<std::int32_t>& GetLiveIds() const { return m_liveIds; }
    SoundBuffer* GetBuffer(std::int32_t id) const;
    std::uint8_t* GetDecodeBuffer() const { return m_decodeBuffer.get(); }

private:
    std::deque<std::int32_t> m_freeIds;
    std::vector<std::int32_t> m_liveIds;
    std::vector<SoundBuffer*> m_buffers;
    std::unique_ptr<std::uint8_t[]> m_decodeBuffer;
};

} // namespace ZephraEngine
