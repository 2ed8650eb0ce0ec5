/*
 * Turns the switcher's constants into the strings and attribute lists that a scene and its
 * configuration are built from. It makes three things: the solution as a comma list of cell pairs,
 * the scene's layers with their places and sizes, and the root element's text. Of the layers, only
 * the field's width can vary. An empty counter or path string drops that attribute from the root.
 */
#include "tests/support/minigames/SwitcherContent.h"

namespace TestSupport::SwitcherContent
{

std::string SolutionPath()
{
    std::string path;
    // Each step adds its column and then its row, with a comma before every number but the first;
    // {0, 2}, {0, 1} gives "0,2,0,1".
    for (const auto& [column, row] : kSolution)
        path += (path.empty() ? "" : ",") + std::to_string(column) + "," + std::to_string(row);
    return path;
}

std::vector<std::pair<std::string, XmlAttributes>> Layers(float fieldWidth)
{
    // The three counter labels share row 540 and a 40 x 30 size; only the x given here differs.
    const auto label = [](const char* x)
    {
        return XmlAttributes{
            {"type", "text_label"}, {"position", std::string(x) + " 540"}, {"size", "40 30"}};
    };
    return {
        // Lines draw 5 levels below the field: room above the layers before it.
        {"mini_game",
         {{"extra_height", "10"},
          {"position", std::to_string(kFieldX) + " " + std::to_string(kFieldY)},
          {"size", std::to_string(fieldWidth) + " " + std::to_string(kFieldHeight)}}},
        {"number_red", label("600")},
        {"number_green", label("660")},
        {"number_blue", label("720")},
        {"active_zone_go_back", {{"position", "0 0"}, {"size", "60 60"}}},
        {"reset_button", {{"position", "740 0"}, {"size", "60 60"}}},
        {"light_start",
         {{"shader", kLightShader},
          {"position", "20 300"},
          {"size", "20 20"},
          {"color", "1 1 1 0"}}},
        {"light_end",
         {{"shader", kLightShader},
          {"position", "560 300"},
          {"size", "20 20"},
          {"color", "1 1 1 0"}}},
    };
}

std::string Config(const std::string& field, const std::string& red, const std::string& green,
                   const std::string& blue, const std::string& path)
{
    std::string text = "<switcher field=\"" + field + "\"";
    // The pointers let the four strings go through one loop, and the array's order fixes the
    // attributes' order: red, green, blue, then path.
    const std::pair<const char*, const std::string*> counters[] = {
        {"red", &red}, {"green", &green}, {"blue", &blue}, {"path", &path}};
    for (const auto& [name, value] : counters)
        if (!value->empty())
            text += std::string(" ") + name + "=\"" + *value + "\"";
    return text + "/>";
}

} // namespace TestSupport::SwitcherContent
