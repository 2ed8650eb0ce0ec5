#pragma once

// The text of quest and navigation files, and a generated gameplay.

#include <cstddef>
#include <string>

namespace TestSupport
{

// <root final_quest="..."> + body + </root>.
std::string QuestFile(const std::string& finalQuest, const std::string& body);
// <navigation> + body + </navigation>.
std::string NavigationFile(const std::string& body);

// A generated gameplay: locations l0..l(locations-1) on a ring with ways
// both sides and every tenth also to the middle; quests q0..q(quests-1) of
// every kind spread over the locations, each depending on the one before,
// the last being the final quest. The way into every fifth location li is
// locked until quest qi is solved, and spends the hint charge. With
// inactive, no quest is offered by the searches over nearby locations, so
// every query follows the required quests.
struct GeneratedGameplay
{
    std::string quests;
    std::string navigation;
};
GeneratedGameplay GenerateGameplay(std::size_t quests, std::size_t locations,
                                   bool inactive = false);
// A hub with ways to l0..l(exits-1) and back; the way to li is locked until
// quest q(i+1) is solved (the last one is open). Quest qi lies on li, none
// is offered by the searches over nearby locations, and q0 is the final one:
// a hint from the hub follows the whole chain to the last way.
GeneratedGameplay GenerateLockedExitChain(std::size_t exits);

} // namespace TestSupport
