/*
 * Stores the listener's position and orientation vectors for the abstract sound back end.
 */
#include "engine/core/SoundSystem.h"

namespace ZephraEngine
{

SoundSystem::~SoundSystem() = default;

void SoundSystem::SetListenerPosition(float x, float y, float z)
{
    m_listenerPosition = {x, y, z};
}

void SoundSystem::SetListenerOrientation(float frontX, float frontY, float frontZ, float topX,
                                         float topY, float topZ)
{
    m_listenerFront = {frontX, frontY, frontZ};
    m_listenerTop = {topX, topY, topZ};
}

void SoundSystem::ResetListener()
{
    // Goes through the virtual setters, so an override of them sees the reset too.
    SetListenerPosition(0.0f, 0.0f, 0.0f);
    SetListenerOrientation(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
}

} // namespace ZephraEngine
