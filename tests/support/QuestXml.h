#pragma once

// Quest and navigation files of the hint system, written as XML text under a
// temporary data root that a file manager is pointed at.

#include <cstddef>
#include <string>

#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

class QuestXml
{
public:
    QuestXml();

    // Each returns the engine path to hand to the loaders.
    std::string WriteQuests(const std::string& xml);
    std::string WriteNavigation(const std::string& xml);

    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    ScopedFileManager m_files;
};

// <root final_quest="..."> + body + </root>.
std::string QuestFile(const std::string& finalQuest, const std::string& body);
// <navigation> + body + </navigation>.
std::string NavigationFile(const std::string& body);

// A generated gameplay: locations l0..l(locations-1) on a ring with ways
// both sides and every tenth also to the middle; quests q0..q(quests-1) of
// every kind spread over the locations, each depending on the one before,
// the last being the final quest. Ways to every fifth location are locked
// by a quest of the location before it.
struct GeneratedGameplay
{
    std::string quests;
    std::string navigation;
};
GeneratedGameplay GenerateGameplay(std::size_t quests, std::size_t locations);

} // namespace TestSupport
