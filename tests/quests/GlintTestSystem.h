#pragma once

// What the glint suites run on: the scene suites' offscreen system with the
// location scene "room" playing in a players group, the close-ups "desk"
// (holding "drawer") and "safe" under a subscreen manager, a quest graph, and
// the four-frame shader "gameplay/glint". Frames are 0.125 s, so sums of
// frame times are exact.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quests/GlintManager.h"
#include "quests/HintSystem.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneEventManager.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/scenes/SceneTestSystem.h"
#include "tests/support/GlintXml.h"

namespace TestSupport
{

class GlintTestSystem
{
public:
    static constexpr std::uint32_t kFrameMilliseconds = 125;
    // The glint's frames, then the layers' and the backdrop's colours.
    static constexpr std::uint32_t kGlintFrames[4] = {0xF0F000, 0x00F0F0, 0xF000F0, 0xF0F0F0};
    static constexpr std::uint32_t kLayer = 0x00C000;
    static constexpr std::uint32_t kBack = 0x000080;

    GlintTestSystem();
    ~GlintTestSystem();

    GlintTestSystem(const GlintTestSystem&) = delete;
    GlintTestSystem& operator=(const GlintTestSystem&) = delete;

    bool Ok() const { return m_system.Ok(); }
    SceneTestSystem& System() { return m_system; }
    SceneTools::ScenePlayer& Room() const { return *m_room; }
    VovizUrozez::SubscreenManager& Subscreens() { return *m_subscreens; }
    VovizUrozez::GlintManager& Manager() { return *m_manager; }

    // A file under the base folder ("/" separators).
    void WriteFile(const std::string& path, const std::string& text);
    // data\scenes\room\<file>.
    void WriteGlints(const std::string& file, const std::vector<LevelEntry>& glints);
    // The quest file's scene elements; every quest is a dialog quest.
    void SetQuests(const std::string& body);
    void Solve(const std::string& quest, bool solved = true);

    // The level entry of the location "room" (folder "room"), with its
    // glints file when not empty and its subscreens.
    static LevelEntry Location(const std::string& glintsFile,
                               std::vector<LevelEntry> subscreens = {});
    // A subscreen entry of data\scenes\<name>\, with its glints file when not
    // empty.
    static LevelEntry Subscreen(const std::string& name, const std::string& glintsFile,
                                std::vector<LevelEntry> children = {});

    // Builds the manager from the entry, with the fixture's timings.
    VovizUrozez::GlintManager& Build(const LevelEntry& location);
    // The fatal text of building it, or "(no fatal)".
    std::wstring BuildFailure(const LevelEntry& location);
    void Destroy() { m_manager.reset(); }

    // One frame as the game runs it: clock, scenes, shader animations,
    // subscreens, then the glints with the enabled flag. The log is cleared
    // first.
    void Step(bool enabled = true);
    // Lit in the last step: restarted to its first frame.
    bool IsLit(const std::string& glint);
    // The glint's control is shown.
    bool IsShown(const std::string& glint);
    VovizUrozez::Glint& Get(const std::string& glint);

private:
    void WriteSubscreenScene(const std::string& name);
    GameTools::XMLNode<char>& ParseLevel(const LevelEntry& location);

    SceneTestSystem m_system;
    SceneTools::SceneVariableManager m_variables;
    SceneTools::SceneEventManager m_events;
    SceneTools::ScenePlayersGroup m_scenes;
    SceneTools::ScenePlayer* m_room = nullptr;
    std::unique_ptr<GameTools::XMLNode<char>> m_subscreenList;
    std::unique_ptr<VovizUrozez::SubscreenManager> m_subscreens;
    std::unique_ptr<VovizUrozez::HintSystem> m_hints;
    std::unique_ptr<GameTools::XMLNode<char>> m_level;
    std::unique_ptr<VovizUrozez::GlintManager> m_manager;
};

} // namespace TestSupport
