/*
 * Keeps sound buffers in an id-indexed slot table, reuses freed ids oldest first and lists live
 * ids in creation order, and lends every buffer one decode buffer. GetSoundBuffer clones a live
 * non-streaming buffer of the same file through the sound system, or has the system make a new
 * one. ReleaseSoundBuffer deletes a buffer and frees its slot, and Update refills every live
 * buffer.
 */
#include "engine/core/SoundBufferManager.h"

#include <algorithm>

#include "engine/core/SoundBuffer.h"
#include "engine/core/SoundSystem.h"

namespace ZephraEngine
{

// The shared buffer must hold at least one whole chunk.
static_assert(SoundBufferManager::kDecodeBufferBytes >= SoundBuffer::kChunkBytes);

SoundBufferManager::SoundBufferManager()
    : m_decodeBuffer(std::make_unique<std::uint8_t[]>(kDecodeBufferBytes))
{
}

SoundBufferManager::~SoundBufferManager()
{
    m_freeIds.clear();
    for (std::int32_t id : m_liveIds)
    {
        delete m_buffers[static_cast<std::size_t>(id)];
    }
    m_liveIds.clear();
    m_buffers.clear();
    // Freed after the buffers that were handed its pointer.
    m_decodeBuffer.reset();
}

SoundBuffer* SoundBufferManager::GetSoundBuffer(const std::string& fileName, bool preload)
{
    SoundBuffer* original = nullptr;
    for (std::int32_t id : m_liveIds)
    {
        SoundBuffer* candidate = m_buffers[static_cast<std::size_t>(id)];
        if (candidate->GetFileName() == fileName)
        {
            original = candidate;
            break;
        }
    }

    SoundSystem* system = SoundSystem::instance;
    // A streaming original, or no original, gets a fresh buffer. The buffer is made before an id
    // is taken, so a throw leaves the tables unchanged.
    SoundBuffer* buffer = original && !original->IsStreaming()
                              ? system->CloneSoundBuffer(original, m_decodeBuffer.get())
                              : system->CreateSoundBuffer(fileName, m_decodeBuffer.get(), preload);

    std::int32_t id;
    if (!m_freeIds.empty())
    {
        id = m_freeIds.front();
        m_freeIds.pop_front();
    }
    else
    {
        // Free ids are always below the size, so a new id is the size itself: with 3 slots and
        // none free, the id is 3 and the buffer is appended.
        id = static_cast<std::int32_t>(m_buffers.size());
    }
    m_liveIds.push_back(id);
    if (static_cast<std::size_t>(id) == m_buffers.size())
    {
        m_buffers.push_back(buffer);
    }
    else
    {
        m_buffers[static_cast<std::size_t>(id)] = buffer;
    }
    return buffer;
}

void SoundBufferManager::ReleaseSoundBuffer(SoundBuffer* buffer)
{
    // Returning on null also stops find from matching a freed slot, which holds null.
    if (!buffer)
    {
        return;
    }
    const auto slot = std::find(m_buffers.begin(), m_buffers.end(), buffer);
    if (slot == m_buffers.end())
    {
        return;
    }
    const auto id = static_cast<std::int32_t>(slot - m_buffers.begin());
    delete buffer;
    *slot = nullptr;
    m_freeIds.push_back(id);
    m_liveIds.erase(std::find(m_liveIds.begin(), m_liveIds.end(), id));
}

void SoundBufferManager::Update()
{
    for (std::int32_t id : m_liveIds)
    {
        m_buffers[static_cast<std::size_t>(id)]->Update();
    }
}

SoundBuffer* SoundBufferManager::GetBuffer(std::int32_t id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_buffers.size())
    {
        return nullptr;
    }
    return m_buffers[static_cast<std::size_t>(id)];
}

} // namespace ZephraEngine
