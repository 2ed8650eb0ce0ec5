/*
 * Keeps named groups of sounds created through the global sound manager and plays them
 * round-robin, one sound per PlayGroup call. The destructor hands every created sound back to that
 * manager.
 */
#include "engine/gui/GUISoundGroupManager.h"

#include "engine/core/SoundManager.h"

namespace ZephraEngine
{

GUISoundGroupManager::~GUISoundGroupManager()
{
    // With no sound manager, the sounds are only dropped from the map.
    SoundManager* sounds = SoundManager::instance;
    if (sounds != nullptr)
        for (auto& [name, group] : m_groups)
            for (Sound* sound : group.sounds)
                sounds->ReleaseSound(sound);
    m_groups.clear();
}

void GUISoundGroupManager::AddSound(const std::string& group, const std::string& fileName,
                                    bool preload)
{
    SoundManager* sounds = SoundManager::instance;
    if (sounds == nullptr || group.empty() || fileName.empty())
        return;
    // The group is made before creation is tried, so a failed file still leaves an empty group,
    // which PlayGroup skips.
    Group& target = m_groups[group];
    // A missing sound would later be handed to the sound manager's play.
    if (Sound* sound = sounds->CreateSound(fileName, preload, false))
        target.sounds.push_back(sound);
}

void GUISoundGroupManager::PlayGroup(const std::string& group)
{
    SoundManager* sounds = SoundManager::instance;
    if (sounds == nullptr)
        return;
    const auto found = m_groups.find(group);
    if (found == m_groups.end() || found->second.sounds.empty())
        return;
    Group& target = found->second;
    // With three sounds and current at 0, successive plays pick 1, 2 and then 0; a one-sound group
    // wraps straight back to 0.
    ++target.current;
    if (target.current >= target.sounds.size())
        target.current = 0;
    sounds->Play(target.sounds[target.current], false);
}

} // namespace ZephraEngine
