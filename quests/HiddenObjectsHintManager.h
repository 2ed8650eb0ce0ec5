#pragma once

#include <map>
#include <string>
#include <vector>

#include "quests/HintEntry.h"

namespace SceneTools
{
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{

struct LocationInfo;
struct SubscreenInfo;

// The hidden-object hints of a location scene and of all its subscreens,
// and a random one of those whose condition holds now.
class HiddenObjectsHintManager
{
public:
    // Reads the location's hints file and those of its subscreens, nested
    // ones included; each refers to the scene of its name in the group.
    // Content errors are fatal.
    HiddenObjectsHintManager(SceneTools::SceneVariableManager& variables,
                             const LocationInfo& location, SceneTools::ScenePlayersGroup& scenes);
    virtual ~HiddenObjectsHintManager();

    HiddenObjectsHintManager(const HiddenObjectsHintManager&) = delete;
    HiddenObjectsHintManager& operator=(const HiddenObjectsHintManager&) = delete;

    // The scene's entries whose condition holds, in file order; a scene
    // without hints is fatal.
    void SelectAvaliableHints(const std::string& sceneName, std::vector<const HintEntry*>& out);
    // The points of a random available entry (n - 1 draws for n entries),
    // or null when none is available.
    const std::vector<HintPoint>* GetRandomHint(const std::string& sceneName);

    const std::map<std::string, std::vector<HintEntry>>& GetHints() const { return m_hints; }

private:
    void LoadSubscreen(const SubscreenInfo& subscreen, SceneTools::ScenePlayersGroup& scenes);
    void Load(const std::string& path, const std::string& sceneName,
              SceneTools::ScenePlayersGroup& scenes);

    SceneTools::SceneVariableManager* m_variables;
    std::map<std::string, std::vector<HintEntry>> m_hints;
};

} // namespace VovizUrozez
