#include "tests/support/QuestXml.h"

#include <vector>

namespace TestSupport
{

QuestXml::QuestXml() : m_files(m_dir.EnginePath(), false) {}

std::string QuestXml::WriteQuests(const std::string& xml)
{
    m_dir.WriteFile("data/hint_system/quest_se.xml", xml);
    return "data\\hint_system\\quest_se.xml";
}

std::string QuestXml::WriteNavigation(const std::string& xml)
{
    m_dir.WriteFile("data/hint_system/navigation_se.xml", xml);
    return "data\\hint_system\\navigation_se.xml";
}

std::string QuestFile(const std::string& finalQuest, const std::string& body)
{
    return "<quests final_quest=\"" + finalQuest + "\">" + body + "</quests>";
}

std::string NavigationFile(const std::string& body)
{
    return "<navigation>" + body + "</navigation>";
}

GeneratedGameplay GenerateGameplay(std::size_t quests, std::size_t locations)
{
    const auto location = [](std::size_t i) { return "l" + std::to_string(i); };
    const auto quest = [](std::size_t i) { return "q" + std::to_string(i); };
    std::vector<std::string> sceneBodies(locations);
    for (std::size_t i = 0; i < quests; ++i)
    {
        std::string element = "<" + quest(i) + " highlight_layer=\"layer_" + quest(i) + "\"";
        switch (i % 5)
        {
        case 0:
            element += " type=\"inventory_item\" inventory_item=\"item_" + quest(i) + "\"";
            break;
        case 1:
            element += " type=\"apply_item\" inventory_item=\"item_" + quest(i - 1) +
                       "\" drop_zone=\"zone_" + quest(i) + "\"";
            break;
        case 2:
            element += " type=\"dialog\" dialog=\"dialog_" + quest(i) + "\"";
            break;
        case 3:
            element += " type=\"click\" click_layer=\"click_" + quest(i) + "\"";
            break;
        default:
            element += " type=\"complete_mini_game\" mini_game_name=\"game_" + quest(i) + "\"";
            break;
        }
        element += ">";
        if (i > 0)
            element += "<dependency><" + quest(i - 1) + "/></dependency>";
        element += "</" + quest(i) + ">";
        // Far apart along the ring, so the search has to walk.
        sceneBodies[(i * 7) % locations] += element;
    }
    GeneratedGameplay gameplay;
    std::string questBody;
    for (std::size_t i = 0; i < locations; ++i)
        questBody += "<" + location(i) + ">" + sceneBodies[i] + "</" + location(i) + ">";
    gameplay.quests = QuestFile(quest(quests - 1), questBody);

    std::string navigationBody;
    for (std::size_t i = 0; i < locations; ++i)
    {
        const std::size_t next = (i + 1) % locations;
        const std::size_t previous = (i + locations - 1) % locations;
        std::string element = "<" + location(i) + ">";
        element += "<" + location(next) + " layer=\"to_" + location(next) + "\"";
        if (next % 5 == 0 && quests > next)
            element += " condition=\"" + quest(next) + "\" waste_hint=\"1\"";
        element += "/>";
        if (previous != next)
            element += "<" + location(previous) + " layer=\"to_" + location(previous) + "\"/>";
        const std::size_t middle = locations / 2;
        if (i % 10 == 0 && middle != i && middle != next && middle != previous)
            element +=
                "<" + location(middle) + " layer=\"to_" + location(middle) + "\" weight=\"2\"/>";
        element += "</" + location(i) + ">";
        navigationBody += element;
    }
    gameplay.navigation = NavigationFile(navigationBody);
    return gameplay;
}

} // namespace TestSupport
