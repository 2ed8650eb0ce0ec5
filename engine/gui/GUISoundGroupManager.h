#pragma once

// Named groups of sounds the controls play by group name; each play takes
// the next sound of its group in turn. Silent while there is no sound
// manager.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZephraEngine
{

class Sound;

class GUISoundGroupManager
{
public:
    struct Group
    {
        std::uint32_t current = 0;
        std::vector<Sound*> sounds;
    };

    GUISoundGroupManager() = default;
    // Releases every sound through the sound manager.
    virtual ~GUISoundGroupManager();

    GUISoundGroupManager(const GUISoundGroupManager&) = delete;
    GUISoundGroupManager& operator=(const GUISoundGroupManager&) = delete;

    // Creates the group when missing and appends a sound made from the file;
    // a sound that could not be made does not join.
    void AddSound(const std::string& group, const std::string& fileName, bool preload);
    // Advances the group's index (wrapping) and queues that sound's play:
    // a group plays its second sound first.
    void PlayGroup(const std::string& group);

    const std::map<std::string, Group>& GetGroups() const { return m_groups; }

private:
    std::map<std::string, Group> m_groups;
};

} // namespace ZephraEngine
