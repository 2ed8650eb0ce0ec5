/*
 * Tests SceneLoader's include and template expansion against named cases from SceneLoaderCases.
 * For each case, the case's files are written into a fresh SceneFiles folder and
 * data/scenes/scene.xml is loaded. The result is either a canonical string of the expanded tree or
 * the text of the FatalError. These are compared with kExpected, along with the final fatal log
 * line and any warning the case needs. Further tests count how many include scenes are parsed per
 * load and check the nesting limit.
 */
#include "scenes/SceneLoader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "tests/support/SceneFiles.h"
#include "tests/support/ScopedServices.h"

using namespace TestSupport;
using GameTools::XMLNode;
using SceneTools::SceneLoader;

namespace
{

using Node = XMLNode<char>;

// name[attribute="value",...]'text'{children}: attributes in stored order,
// text only when not empty ("~" for none), "#" for an unnamed node.
std::string Canonical(const Node& node)
{
    // Unnamed nodes, such as text nodes between elements, print as "#".
    std::string text = node.GetName()[0] != '\0' ? node.GetName() : "#";
    if (!node.GetAttributes().empty())
    {
        text += "[";
        for (const Node::AttributeRecord* record : node.GetAttributes())
        {
            // Every attribute except the first is preceded by a comma.
            if (text.back() != '[')
                text += ",";
            // An attribute with a null value prints as "~".
            text +=
                std::string(record->name) + "=\"" + (record->value ? record->value : "~") + "\"";
        }
        text += "]";
    }
    // Null text prints "~", empty text prints nothing, and other text is quoted.
    if (node.GetText() == nullptr)
        text += "~";
    else if (node.GetText()[0] != '\0')
        text += "'" + std::string(node.GetText()) + "'";
    if (!node.GetChildren().empty())
    {
        text += "{";
        for (const Node::NameRecord* record : node.GetChildren())
        {
            if (text.back() != '{')
                text += " ";
            // Children are printed recursively, in stored order, separated by spaces.
            text += Canonical(*record->node);
        }
        text += "}";
    }
    return text;
}

// Only one of tree and abort is expected to be set for a case; warning may be added to either.
struct Outcome
{
    std::string tree = {};    // the expanded scene, or
    std::string abort = {};   // the abort message; "<root>" stands for the data root
    std::string warning = {}; // a warning the log must hold
};

struct LoadResult
{
    std::string tree;
    std::string abort;
    std::vector<ZephraEngine::LogMessage> log;
    // How many include scene files the loader parsed during this one load.
    std::size_t includeScenesParsed = 0;
};

LoadResult LoadScene(const std::string& path = kScenePath)
{
    // The scoped log collects only this load's messages, which become result.log.
    ScopedLog log;
    SceneLoader loader;
    LoadResult result;
    try
    {
        // If the load throws, tree stays empty and only abort is filled.
        const std::unique_ptr<Node> root = loader.Load(path);
        result.tree = Canonical(*root);
    }
    catch (const ZephraEngine::FatalError& error)
    {
        result.abort = ZephraEngine::WideToNarrow(error.GetMessageText());
    }
    result.log = log.Log().GetFrameMessages();
    result.includeScenesParsed = loader.GetIncludeScenesParsed();
    return result;
}

std::string Narrow(const std::wstring& text)
{
    return ZephraEngine::WideToNarrow(text);
}

const SceneCase& FindCase(const std::string& name)
{
    // The case list is built once and kept for every later lookup.
    static const std::vector<SceneCase> cases = SceneLoaderCases();
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [&](const SceneCase& c) { return c.name == name; });
    // An unknown name throws std::runtime_error, which fails the calling test.
    if (found == cases.end())
        throw std::runtime_error("no scene case " + name);
    return *found;
}

// The scene header every case with a library shares.
const std::string kScene = R"(scene[include="lib.xml"])";
// Shared by the four cases whose scene file has no root element.
const std::string kNoRoot = R"(Scene 'data\scenes\scene.xml': no root element)";

// Keyed by case name. Templated nodes keep an empty template attribute and gain the source's
// attributes and children in stored order; failures give only the abort text.
const std::map<std::string, Outcome> kExpected = {
    {"library_with_two_include_scenes",
     {.tree = kScene + R"({layers[include="a; b"]{own la lb}})"}},
    {"list_with_blanks_tabs_and_breaks",
     {.tree = kScene + "{layers[include=\"\t;a ;\r\n b;\"]{la lb}}"}},
    {"list_with_double_separator", {.abort = "Can't find include scene with alias ''!"}},
    {"list_of_separators_only", {.tree = kScene + R"({layers[include=" ; ;"]})"}},
    {"list_naming_an_alias_twice", {.tree = kScene + R"({layers[include="a;a"]{la la}})"}},
    {"template_attributes_and_text",
     {.tree = kScene + R"({layers{n[template="",x="own",y="2"]'tmpl text'{#} m[template=""]{#})"
                       R"( o[template=""]}})"}},
    {"two_source_children_of_one_name",
     {.tree = kScene + R"({layers{n[template=""]{c[p="1",q="2"]}}})"}},
    // The first of the two "a" in name order is taken.
    {"template_source_repeats_an_attribute",
     {.tree = kScene + R"({layers{n[template="",a="1",b="2"]}})"}},
    {"merge_into_children_of_the_same_names",
     {.tree = kScene + R"({layers{n[template=""]{c[p="own",r="1"]{d} e}}})"}},
    {"whole_section_as_source",
     {.tree = kScene + R"({layers{n[template="",k="s"]{la[v="1"] lb}}})"}},
    {"section_picks_the_source",
     {.tree = kScene + R"({layers{n[template="",l="1"]} maps{n[template="",m="1"]}})"}},
    {"nested_templates_across_two_include_scenes",
     {.tree = kScene + R"({layers{n[template="",x="1",y="2"]{k}}})"}},
    {"include_scene_with_its_own_library", {.tree = kScene + R"({layers{n[template="",z="3"]}})"}},
    {"scripts_left_as_written",
     {.tree = kScene + R"({scripts[include="a",template="a:t"]{s[template="a:t"]}})"}},
    {"library_lists_an_alias_twice_with_one_file",
     {.tree = kScene + R"({layers[include="a"]{la}})"}},
    {"library_lists_an_alias_with_two_files",
     {.abort = "Trying to add different include file to library with the same alias 'a' !"}},
    {"template_without_colon", {.abort = "Wrong template attribute value 'at' in node 'n'"}},
    {"template_source_missing",
     {.abort = "Can't find src template node by path: 'nothing' in scene 'a'!"}},
    {"template_section_missing",
     {.abort = "Can't find src template node by path: '' in scene 'a'!"}},
    {"template_path_is_not_split",
     {.abort = R"(Can't find src template node by path: 't\u' in scene 'a'!)"}},
    {"template_alias_unknown", {.abort = "Can't find include scene with alias 'zz'!"}},
    {"include_scene_without_root_in_template",
     {.abort =
          R"(Loading scene 'data\scenes\scene.xml': Cannot find include scene with alias 'a'!)"}},
    {"include_scene_without_root_in_list",
     {.abort =
          R"(Loading scene 'data\scenes\scene.xml': Cannot find include scene with alias 'a'!)"}},
    {"include_scene_names_a_scene_without_root",
     {.abort =
          R"(Loading scene 'data\scenes\inc\a.xml': Cannot find include scene with alias 'b'!)"}},
    {"include_scene_without_the_section",
     {.tree = kScene + R"({maps[include="a"]{own}})",
      .warning = R"(Scene 'data\scenes\scene.xml': include scene 'a' has no 'maps' section!)"}},
    {"include_scene_used_by_three_lists_and_two_templates",
     {.tree = kScene +
              R"({animations[include="a"]{an} layers[include="a"]{n[template="",x="1"] t[x="1"]})"
              R"( maps[include="a"]{m[template="",y="1"] t[y="1"]}})"}},
    {"scene_missing", {.abort = R"(Failed to open '<root>/data/scenes/scene.xml' file)"}},
    {"scene_empty", {.abort = kNoRoot}},
    {"scene_blank", {.abort = kNoRoot}},
    {"scene_comment_only", {.abort = kNoRoot}},
    {"scene_declaration_only", {.abort = kNoRoot}},
    {"library_without_root",
     {.tree = kScene + "{layers{own}}",
      .warning =
          R"(Scene 'data\scenes\scene.xml': include library 'data\scenes\lib.xml' has no root element!)"}},
    {"text_between_elements",
     {.tree = kScene + R"({layers[include="a"]'text'{# own # la'y'{# c}}})"}},
    {"include_scene_templating_from_itself",
     {.tree = kScene + R"({layers{n[template="",v="1"] m[template="",v="1"]}})"}},
    {"include_scenes_templating_from_each_other",
     {.tree = kScene + R"({layers{n[template="",x="1",y="2"]}})"}},
    {"section_list_naming_its_own_scene",
     {.tree = kScene + R"({layers[include="a"]{la lb la lb}})"}},
    {"library_path_climbing_out",
     {.abort = R"(Refused path 'data\..\..\lib.xml': it leaves the data folder)"}},
    {"include_path_climbing_out",
     {.abort = R"(Refused path 'data\..\..\a.xml': it leaves the data folder)"}},
    {"include_scene_without_file_name", {.abort = R"(Failed to open '<root>/' file)"}},
    {"include_scene_missing", {.abort = R"(Failed to open '<root>/data/scenes/inc/a.xml' file)"}},
    {"include_scene_malformed",
     {.abort = R"(XML format error in file '<root>/data/scenes/inc/a.xml' at position 8: )"
               "Start-end tags mismatch"}},
    {"deep_file", {.abort = R"(Scene 'data\scenes\scene.xml': nesting deeper than 1000 levels)"}},
    {"template_bomb",
     {.abort = R"(Scene 'data\scenes\inc\a.xml': expansion makes more than 1000000 nodes)"}},
};

} // namespace

TEST(SceneLoader, ExpandsEachCaseToItsTreeOrAborts)
{
    const std::vector<SceneCase> cases = SceneLoaderCases();
    // This count check catches an outcome that has no case. The ASSERT below catches a case that
    // has no outcome.
    EXPECT_EQ(kExpected.size(), cases.size()) << "an outcome without its case";
    for (const SceneCase& sceneCase : cases)
    {
        SCOPED_TRACE(sceneCase.name);
        const auto expected = kExpected.find(sceneCase.name);
        ASSERT_NE(kExpected.end(), expected) << "no expected outcome";
        const Outcome& outcome = expected->second;

        SceneFiles files;
        files.Write(sceneCase.files);
        const LoadResult result = LoadScene();

        std::string abort = outcome.abort;
        // "<root>" is replaced by this run's folder path; 6 is the length of "<root>".
        if (const auto root = abort.find("<root>"); root != std::string::npos)
            abort.replace(root, 6, Narrow(files.RootPath()));
        EXPECT_EQ(outcome.tree, result.tree);
        EXPECT_EQ(abort, result.abort);
        if (!abort.empty())
        {
            // An abort must also be the last log line, at fatal level, as "PROGRAM ABORTING: "
            // plus the message and a newline.
            ASSERT_FALSE(result.log.empty());
            EXPECT_EQ(ZephraEngine::MESSAGE_FATAL, result.log.back().level);
            EXPECT_EQ("PROGRAM ABORTING: " + abort + "\n", Narrow(result.log.back().text));
        }
        if (!outcome.warning.empty())
        {
            const bool warned =
                std::any_of(result.log.begin(), result.log.end(),
                            [&](const ZephraEngine::LogMessage& line)
                            {
                                // Warnings are logged with a leading newline, so the match is on
                                // "\n" plus the expected text.
                                return line.level == ZephraEngine::MESSAGE_WARNING &&
                                       Narrow(line.text) == "\n" + outcome.warning;
                            });
            EXPECT_TRUE(warned) << outcome.warning;
        }
    }
}

TEST(SceneLoader, ParsesEachIncludeSceneOncePerLoad)
{
    // A file that three lists and two templates use is parsed once. Two scenes templating from
    // each other count as two parses. Scripts are left as written, so nothing is parsed.
    const std::pair<const char*, std::size_t> cases[] = {
        {"include_scene_used_by_three_lists_and_two_templates", 1},
        {"include_scene_templating_from_itself", 1},
        {"include_scenes_templating_from_each_other", 2},
        {"section_list_naming_its_own_scene", 1},
        {"scripts_left_as_written", 0},
    };
    for (const auto& [name, parsed] : cases)
    {
        SCOPED_TRACE(name);
        SceneFiles files;
        files.Write(FindCase(name).files);
        EXPECT_EQ(parsed, LoadScene().includeScenesParsed);
    }
}

TEST(SceneLoader, NestingLimitCountsElementLevels)
{
    SceneFiles files;
    // Exactly 1000 levels load without an abort, and 1001 levels abort, so the limit counts
    // element levels inclusively.
    files.Write(kScenePath, DeepScene(1000));
    EXPECT_EQ("", LoadScene().abort);
    files.Write(kScenePath, DeepScene(1001));
    EXPECT_EQ(R"(Scene 'data\scenes\scene.xml': nesting deeper than 1000 levels)",
              LoadScene().abort);
}
