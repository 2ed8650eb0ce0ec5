#pragma once

// Scenes and level-list text around a location: close-up subscreen scenes
// (good and broken), level entries with nested subscreens and minigames,
// the map's scene and location list, and Lua scripts that log each handler
// they run as "<tag> <function>".

#include <string>
#include <vector>

#include "tests/support/SceneXml.h"

namespace TestSupport
{

enum class SubscreenFault
{
    None,
    NoCloseButton,
    CloseButtonNotButton,
    NoDarkening,
};

// Lua defining each function to Write("<tag> <function>").
std::string RecordingScript(const std::string& tag, const std::vector<std::string>& functions);

// A full-screen darkening layer "vorlenik" (800 x 600) under a 100 x 50
// "close_button" at (650, 500), each of the flat shader "flat", and the
// script file when it is not empty. The root's name is the scene's name.
SceneXml SubscreenScene(const std::string& script = "", SubscreenFault fault = SubscreenFault::None,
                        const std::string& rootName = "scene");

// One level-list element: name and attributes, children nested.
struct LevelEntry
{
    std::string name;
    XmlAttributes attributes;
    std::vector<LevelEntry> children;

    std::string Text() const;
};

// A subscreen entry of the scene data\scenes\<folder>\<folder>.xml.
LevelEntry SubscreenEntry(const std::string& name, const std::string& folder,
                          std::vector<LevelEntry> children = {});

// The map scene: for each key, root_container/<key>/slot/opened_picture
// (100 x 100 at (100 + 150 i, 300)) and .../scene_name_label over it;
// skipLabel leaves that key's label out.
SceneXml MapScene(const std::vector<std::string>& keys, const std::string& script = "",
                  const std::string& skipLabel = "");
// The location list: one element per (key, map name).
std::string MapNamesXml(const std::vector<std::pair<std::string, std::string>>& entries);

// What a profile's reset reads: the quest and navigation files of both
// gameplays, each with the one place "street" holding an open quest. Pairs
// of a path below the base folder ("/" separators) and the text.
std::vector<std::pair<std::string, std::string>> OnePlaceHintFiles();

} // namespace TestSupport
