/*
 * Builds quest and navigation XML texts for tests. QuestFile and NavigationFile wrap a body in its
 * root element. GenerateGameplay makes a chain of dependent quests spread over a ring of linked
 * locations. GenerateLockedExitChain makes a hub whose exits are locked by quests placed inside
 * the rooms.
 */
#include "tests/support/QuestFiles.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace TestSupport
{

namespace
{

// Appends piece by piece: g++ 12 at -O3 warns falsely on long chains of
// std::string operator+ that start with a literal.
std::string Join(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces)
        text.append(piece);
    return text;
}

std::string Name(char prefix, std::size_t index)
{
    // For example, ('q', 12) gives "q12".
    std::string name(1, prefix);
    name += std::to_string(index);
    return name;
}

} // namespace

std::string QuestFile(const std::string& finalQuest, const std::string& body)
{
    // finalQuest and body are inserted as given, without XML escaping.
    return Join({"<quests final_quest=\"", finalQuest, "\">", body, "</quests>"});
}

std::string NavigationFile(const std::string& body)
{
    return Join({"<navigation>", body, "</navigation>"});
}

// Quest i depends on quest i - 1, so the quests form one chain that ends at the final quest, the
// last index. The quest kinds cycle through five types by i % 5. locations must be nonzero
// whenever quests is, because of the modulo below.
GeneratedGameplay GenerateGameplay(std::size_t quests, std::size_t locations, bool inactive)
{
    std::vector<std::string> sceneBodies(locations);
    for (std::size_t i = 0; i < quests; ++i)
    {
        const std::string quest = Name('q', i);
        std::string element = Join({"<", quest, " highlight_layer=\"layer_", quest, "\""});
        switch (i % 5)
        {
        case 0:
            element += Join({" type=\"inventory_item\" inventory_item=\"item_", quest, "\""});
            break;
        case 1:
            // An apply_item quest uses the item of quest i - 1, which is always an inventory_item
            // quest, since i % 5 is then 0.
            element += Join({" type=\"apply_item\" inventory_item=\"item_", Name('q', i - 1),
                             "\" drop_zone=\"zone_", quest, "\""});
            break;
        case 2:
            element += Join({" type=\"dialog\" dialog=\"dialog_", quest, "\""});
            break;
        case 3:
            element += Join({" type=\"click\" click_layer=\"click_", quest, "\""});
            break;
        default:
            element += Join({" type=\"complete_mini_game\" mini_game_name=\"game_", quest, "\""});
            break;
        }
        if (inactive)
            element += " inactive_for_current_scene_search=\"1\"";
        element += ">";
        // Only q0 has no dependency.
        if (i > 0)
            element += Join({"<dependency><", Name('q', i - 1), "/></dependency>"});
        element += Join({"</", quest, ">"});
        // Far apart along the ring, so the search has to walk.
        sceneBodies[(i * 7) % locations] += element;
    }
    GeneratedGameplay gameplay;
    std::string questBody;
    for (std::size_t i = 0; i < locations; ++i)
    {
        const std::string location = Name('l', i);
        questBody += Join({"<", location, ">", sceneBodies[i], "</", location, ">"});
    }
    gameplay.quests = QuestFile(Name('q', quests - 1), questBody);

    std::string navigationBody;
    for (std::size_t i = 0; i < locations; ++i)
    {
        const std::string location = Name('l', i);
        // next and previous wrap around the ring, so with 10 locations l0 links to l1 and l9.
        const std::size_t next = (i + 1) % locations;
        const std::size_t previous = (i + locations - 1) % locations;
        const std::size_t middle = locations / 2;
        std::string element =
            Join({"<", location, "><", Name('l', next), " layer=\"to_", Name('l', next), "\""});
        // An edge into every fifth location is conditioned on the quest of the same index, and
        // marked waste_hint, but only when that quest exists.
        if (next % 5 == 0 && quests > next)
            element += Join({" condition=\"", Name('q', next), "\" waste_hint=\"1\""});
        element += "/>";
        // With two locations next and previous are the same, so only one edge is written; a single
        // location links only to itself.
        if (previous != next)
            element +=
                Join({"<", Name('l', previous), " layer=\"to_", Name('l', previous), "\"/>"});
        // Every tenth location also gets a weight 2 link to the middle location, unless it is that
        // location or already links to it.
        if (i % 10 == 0 && middle != i && middle != next && middle != previous)
            element += Join(
                {"<", Name('l', middle), " layer=\"to_", Name('l', middle), "\" weight=\"2\"/>"});
        element += Join({"</", location, ">"});
        navigationBody += element;
    }
    gameplay.navigation = NavigationFile(navigationBody);
    return gameplay;
}

GeneratedGameplay GenerateLockedExitChain(std::size_t exits)
{
    GeneratedGameplay gameplay;
    std::string questBody;
    std::string hub = "<hub>";
    std::string rooms;
    // Room i holds dialog quest q(i), marked inactive for scene search. The hub's exit to room i
    // requires q(i+1), so only the last exit is unconditioned. q0 is the final quest, and each
    // room links back only to the hub.
    for (std::size_t i = 0; i < exits; ++i)
    {
        const std::string room = Name('l', i);
        const std::string quest = Name('q', i);
        questBody += Join({"<", room, "><", quest, " type=\"dialog\" dialog=\"dialog_", quest,
                           "\" inactive_for_current_scene_search=\"1\"/></", room, ">"});
        hub += Join({"<", room, " layer=\"to_", room, "\""});
        if (i + 1 < exits)
            hub += Join({" condition=\"", Name('q', i + 1), "\""});
        hub += "/>";
        rooms += Join({"<", room, "><hub/></", room, ">"});
    }
    gameplay.quests = QuestFile("q0", questBody);
    gameplay.navigation = NavigationFile(hub + "</hub>" + rooms);
    return gameplay;
}

} // namespace TestSupport
