#pragma once

// The glints of a loaded location and its close-ups: read from each scene's
// glints file named in the level list, tied to the quests that name them,
// scheduled per scene and shown only in the scene on screen.

#include <memory>
#include <string>
#include <vector>

#include "quests/GlintTimings.h"
#include "tools/XMLNode.h"

namespace GameTools
{
class DataKeeper;
}

namespace SceneTools
{
class ScenePlayer;
class ScenePlayersGroup;
} // namespace SceneTools

namespace VovizUrozez
{

class Glint;
class GlintGroup;
class HintSystem;
class SubscreenManager;

class GlintManager
{
public:
    // location is the location's entry in the level list. A missing scene,
    // a missing parent layer and an unreadable glints file are fatal.
    // Nothing is owned but the glints and their groups; the manager must go
    // before the scenes it decorates.
    GlintManager(SceneTools::ScenePlayersGroup& scenes, HintSystem& hints,
                 GameTools::DataKeeper& keeper, const GlintTimings& timings,
                 SubscreenManager& subscreens, GameTools::XMLNode<char>& location);
    virtual ~GlintManager();

    GlintManager(const GlintManager&) = delete;
    GlintManager& operator=(const GlintManager&) = delete;

    // Once a frame, after the owner has set enabled: schedules every group
    // and shows the glints of the scene on screen.
    void Update();
    // The first glint of that name; an unknown name is an error line.
    void ToggleGlint(const std::string& name, bool on);
    // The first glint of that name in load order, or null.
    Glint* FindGlint(const std::string& name) const;
    // The first subscreen group of that name, or null.
    GlintGroup* FindGroup(const std::string& name) const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const std::vector<std::unique_ptr<Glint>>& GetGlints() const { return m_glints; }
    const std::vector<std::unique_ptr<GlintGroup>>& GetSubscreenGroups() const
    {
        return m_subscreenGroups;
    }
    // Null when the location has no glints file.
    GlintGroup* GetLocationGroup() const { return m_locationGroup.get(); }

private:
    void LoadSubscreenGlints(GameTools::XMLNode<char>& subscreen);
    void LoadGlints(GlintGroup& group, SceneTools::ScenePlayer& scene, const std::string& sceneName,
                    const std::string& folder, const std::string& file);
    void AttachGlintsToQuests(const std::string& sceneName);

    GameTools::DataKeeper* m_keeper;
    SubscreenManager* m_subscreens;
    HintSystem* m_hints;
    SceneTools::ScenePlayersGroup* m_scenes;
    GlintTimings m_timings;
    bool m_enabled = true;
    std::vector<std::unique_ptr<Glint>> m_glints;
    std::vector<std::unique_ptr<GlintGroup>> m_subscreenGroups;
    std::unique_ptr<GlintGroup> m_locationGroup;
};

} // namespace VovizUrozez
