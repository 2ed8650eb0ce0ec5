/*
 * Writes a hidden-object location from kSearchItems: a scene with a back and shelf layers, an
 * items catalogue and an empty hints file, all under data/scenes/<place>/ in the harness's copy.
 * The scene and the items both use the path "shelf/<name>", which is what ties each item to its
 * layer.
 */
#include "tests/support/logic/SearchFiles.h"

#include <string>

#include "tests/support/SceneXml.h"
#include "tests/support/logic/GameLogicHarness.h"

namespace TestSupport
{

namespace
{

std::string Pair(float x, float y)
{
    // Values are truncated toward zero, so 100.0 gives "100" and 99.9 would give "99".
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

} // namespace

std::string SearchSceneXml()
{
    SceneXml scene;
    scene.Layer("back", {{"shader", "location/back"},
                         {"position", "0 0"},
                         {"size", "1024 768"},
                         {"color", "1 1 1 1"}});
    // The shelf is a zero-size parent, and the item layers below are named under it.
    scene.Layer("shelf", {{"position", "0 0"}, {"size", "0 0"}});
    for (const SearchItem& item : kSearchItems)
    {
        // Items without a shader get no layer, so "ghost" is listed in the items but is absent
        // from the scene.
        if (item.shader == nullptr)
            continue;
        scene.Layer(std::string("shelf/") + item.name,
                    {{"shader", item.shader},
                     {"position", Pair(item.place[0], item.place[1])},
                     {"size", Pair(kSearchItemSize, kSearchItemSize)},
                     {"color", "1 1 1 1"}});
    }
    scene.Animation("collect_item_ho_0").Animation("collect_item_ho_1");
    return scene.Text();
}

std::string SearchItemsXml(bool singleGroup)
{
    XmlElement root{"items", {{"default_color", "0.5 0.5 0.5 1"}}, {}, {}};
    if (singleGroup)
        root.attributes.emplace_back("single_group_mode", "1");
    // Every item is listed here, "ghost" included. Its hint position is "0 0" because its place
    // array is zero-initialised.
    for (const SearchItem& item : kSearchItems)
        root.Add(item.name, {{"group", item.group},
                             {"layer_full_name", std::string("shelf/") + item.name},
                             {"hint_position", Pair(item.place[0], item.place[1])}});
    return root.Text();
}

std::string SearchHintsXml()
{
    return "<hints/>";
}

std::string SearchStage(const std::string& place)
{
    // scene_folder and scene_file both come from the place's name, matching the paths
    // WriteSearchLocation writes.
    return "<stage place=\"" + place + "\" scene_folder=\"" + place + "\" scene_file=\"" + place +
           ".xml\" items_file=\"items.xml\" hints_file=\"hints.xml\"><resources><list "
           "file_name=\"data\\scenes\\common\\resources.xml\"/></resources></stage>";
}

void WriteSearchLocation(GameLogicHarness& harness, const std::string& place, bool singleGroup)
{
    const std::string folder = "data/scenes/" + place + "/";
    harness.Write(folder + place + ".xml", SearchSceneXml());
    harness.Write(folder + "items.xml", SearchItemsXml(singleGroup));
    harness.Write(folder + "hints.xml", SearchHintsXml());
}

} // namespace TestSupport
