// The input three ways: as a location's items file (then every query, label
// and the saved progress of the groups it gives), as the hints file of a
// one-layer scene (then a random hint), and as an "accepts_items" value.
// Content faults end in FatalError; nothing else may escape, crash or hang.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "fuzz/HeadlessGui.h"
#include "quests/DropZone.h"
#include "quests/GroupManager.h"
#include "quests/HiddenObjectsHintManager.h"
#include "quests/LocationInfo.h"
#include "quests/SceneProgress.h"
#include "scenes/SceneEventManager.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/HiddenObjectXml.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/SceneXml.h"
#include "tools/DataKeeper.h"
#include "tools/GUITextTool.h"

using namespace VovizUrozez;

namespace
{

// The same path is rewritten with each input, so a run never sees the previous run's items file;
// GroupManager is handed this path directly.
constexpr const char* kItemsPath = "data\\scenes\\room\\items.xml";
// Its folder and file name are the ones set as scene_folder and hints_file on the entry below,
// which is what the hints manager is given through LocationInfo.
constexpr const char* kHintsFile = "data\\scenes\\room\\hints.xml";

// Built once as a static and shared by every run, so anything a run changes in it, such as scene
// variables, carries over unless the run undoes it.
struct Location
{
    Location()
    {
        // The texts file is written before the text tool is created, which is why texts is a
        // pointer made in the body and not a plain member built before the body runs.
        files.Write("data\\texts\\texts.xml",
                    TestSupport::TextsXml({{"gameplay/ho_items/room/g0/_1", "Coin"},
                                           {"gameplay/ho_items/room/g0/_0", "Coins found"},
                                           {"gameplay/ho_items/room/g1/_2", "Two keys"}}));
        texts = std::make_unique<GUITools::GUITextTool>();
        files.Write("data\\scenes\\room\\room.xml",
                    TestSupport::SceneXml("room")
                        .Layer("lamp", {{"position", "200 300"}, {"size", "100 50"}})
                        .Text());
        scenes.AddScene("data\\scenes\\room\\room.xml", nullptr, "room");
        entry.SetAttribute("scene_folder", "room", false);
        entry.SetAttribute("scene_file", "room.xml", false);
        entry.SetAttribute("hints_file", "hints.xml", false);
        entry.SetAttribute("place", "room", false);
        // Made only after every attribute is set on entry, for the same reason info is a pointer.
        info = std::make_unique<LocationInfo>(entry);
    }

    TestSupport::HeadlessGui gui;
    TestSupport::SceneFiles files;
    std::unique_ptr<GUITools::GUITextTool> texts;
    GameTools::DataKeeper keeper;
    SceneTools::SceneVariableManager variables;
    SceneTools::SceneEventManager events;
    // Takes keeper, variables and events by reference, so they are declared, and therefore
    // constructed, before it.
    SceneTools::ScenePlayersGroup scenes{keeper, nullptr, nullptr, variables, events};
    GameTools::XMLNode<char> entry{"room", nullptr};
    std::unique_ptr<LocationInfo> info;
};

// Runs the queries first, then marks each item found one at a time with a label update after each,
// so every label passes through every partial count up to a finished group; it ends with a
// tutorial item and a save-and-restore round trip.
void AskEverything(GroupManager& groups)
{
    groups.CountUnfinishedGroups();
    groups.FindFirstUnfinishedGroup();
    groups.PickRandomUnfinishedGroup();
    for (const auto& group : groups.GetGroups())
    {
        group->UpdateLabel();
        for (const auto& item : group->GetItems())
        {
            // Every item a group lists must be reachable by name through the manager; a duplicate
            // name elsewhere still returns non-null and passes.
            if (groups.FindItem(item->GetName()) == nullptr)
                __builtin_trap();
            item->SetFound(true);
            group->UpdateLabel();
        }
    }
    // The empty check guards back() when the file gave no groups.
    if (!groups.GetGroups().empty())
        groups.PlaceTutorialItem(groups.GetGroups().back()->GetName());
    SceneProgress progress;
    groups.SaveToSceneInfo(progress);
    groups.RestoreFromSceneInfo(progress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Location location;
    // One copy of the input serves all three readings below.
    const std::string input(reinterpret_cast<const char*>(data), size);

    location.files.Write(kItemsPath, input);
    try
    {
        GroupManager groups(kItemsPath, *location.texts, "room");
        AskEverything(groups);
    }
    catch (const ZephraEngine::FatalError&)
    {
    }

    location.files.Write(kHintsFile, input);
    try
    {
        HiddenObjectsHintManager hints(location.variables, *location.info, location.scenes);
        hints.GetRandomHint("room");
        // The hint is asked with "lamp" unset and then set; it is cleared afterwards because the
        // variables live in the static location and would leak into the next run.
        location.variables.SetVar("lamp", "on");
        hints.GetRandomHint("room");
        location.variables.SetVar("lamp", "");
    }
    catch (const ZephraEngine::FatalError&)
    {
    }

    // Names never hold a separator or a blank, and never grow.
    std::size_t total = 0;
    // Split names may not hold the separator or any non-graphic byte, and their lengths together
    // may not exceed the input: for "a|b" the names "a" and "b" would total 2 against 3 bytes and
    // pass.
    for (const std::string& name : SplitAcceptedItems(input))
    {
        if (name.find('|') != std::string::npos ||
            !std::all_of(name.begin(), name.end(), ZephraEngine::IsNarrowGraphic))
            __builtin_trap();
        total += name.size();
    }
    if (total > input.size())
        __builtin_trap();
    // Clears the shared log so messages from this run do not pile up across runs.
    location.gui.Log().ClearFrameMessages();
    return 0;
}
