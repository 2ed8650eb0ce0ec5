/*
 * Builds scene, library and include-scene XML texts for the scene loader tests and writes them
 * under a temporary root served by a scoped file manager. The helpers compose a scene that
 * includes lib.xml, a library of alias elements with file_name attributes, and include scenes
 * under inc that include the same library. SceneLoaderCases returns named cases, each a list of
 * engine paths and texts that SceneFiles::Write puts on disk. DeepScene and the generated template
 * chain stress element depth and template expansion.
 */
#include "tests/support/SceneFiles.h"

#include <algorithm>

namespace TestSupport
{
namespace
{

// A scene with the library at kLibraryPath and the given sections.
std::string Scene(const std::string& sections)
{
    // The relative "lib.xml" sits beside kScenePath in data\scenes, which is where Library writes.
    return "<scene include=\"lib.xml\">" + sections + "</scene>";
}

SceneFile SceneOf(const std::string& sections)
{
    return {kScenePath, Scene(sections)};
}

SceneFile Library(const std::string& aliases)
{
    return {kLibraryPath, "<lib>" + aliases + "</lib>"};
}

// The file names are relative to the library's folder, so alias a names data\scenes\inc\a.xml, the
// file Include("a", ...) writes.
const std::string kAliasA = R"(<a file_name="inc\a.xml"/>)";
const std::string kAliasB = R"(<b file_name="inc\b.xml"/>)";

// An include scene whose own library is kLibraryPath.
SceneFile Include(const std::string& name, const std::string& sections)
{
    // The root element is named after the alias, and "..\lib.xml" climbs from data\scenes\inc back
    // to kLibraryPath.
    return {"data\\scenes\\inc\\" + name + ".xml",
            "<" + name + " include=\"..\\lib.xml\">" + sections + "</" + name + ">"};
}

// Each "t<k>" holds ten children templated from "t<k+1>": a few hundred
// bytes that would expand to more than ten million nodes.
SceneFile TemplateBomb()
{
    // Ten children per level over eight levels expand to 10^8 copies of the deepest template.
    constexpr int kLevels = 8;
    std::string layers;
    for (int level = 0; level < kLevels; ++level)
    {
        // Level k's children take their template from t(k+1), so t7 points at t8.
        const std::string source = "a:t" + std::to_string(level + 1);
        layers += "<t" + std::to_string(level) + ">";
        // Distinct names: children of one name would merge into one.
        for (int i = 0; i < 10; ++i)
            layers += "<c" + std::to_string(i) + " template=\"" + source + "\"/>";
        layers += "</t" + std::to_string(level) + ">";
    }
    // The empty t8 ends the chain, so every source the children name exists.
    layers += "<t" + std::to_string(kLevels) + "/>";
    return Include("a", "<layers>" + layers + "</layers>");
}

} // namespace

// m_root is declared before m_files, so the root exists before the file manager reads its path.
SceneFiles::SceneFiles() : m_files(m_root.EnginePath(), false) {}

void SceneFiles::Write(const std::string& enginePath, const std::string& text) const
{
    std::string relative = enginePath;
    // Backslashes become slashes, so "data\scenes\inc\a.xml" is written as the relative path
    // "data/scenes/inc/a.xml".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    m_root.WriteFile(relative, text);
}

void SceneFiles::Write(const std::vector<SceneFile>& files) const
{
    // Files are written in list order.
    for (const SceneFile& file : files)
        Write(file.path, file.text);
}

std::wstring SceneFiles::RootPath() const
{
    return m_root.EnginePath();
}

std::vector<SceneCase> SceneLoaderCases()
{
    // libraryAB knows aliases a and b, libraryA only a; plainA and plainB each give a layers
    // section with one child.
    const SceneFile libraryAB = Library(kAliasA + kAliasB);
    const SceneFile libraryA = Library(kAliasA);
    const SceneFile plainA = Include("a", "<layers><la/></layers>");
    const SceneFile plainB = Include("b", "<layers><lb/></layers>");
    // Each case targets one loader behaviour: include lists with blanks, empty entries and
    // repeats; template attributes, text and child merging; lookups with an unknown alias, a
    // missing source or section, or an include scene with no root; include scenes templating from
    // themselves or each other; paths climbing out of the root; and an absent, empty or
    // comment-only scene, deep nesting and the template bomb. Files whose text must be missing,
    // blank or malformed are given as raw path and text pairs, and scene_missing has no files at
    // all.
    return {
        {"library_with_two_include_scenes",
         {SceneOf(R"(<layers include="a; b"><own/></layers>)"), libraryAB, plainA, plainB}},
        {"list_with_blanks_tabs_and_breaks",
         {SceneOf("<layers include=\"&#9;;a ;&#13;&#10; b;\"/>"), libraryAB, plainA, plainB}},
        {"list_with_double_separator",
         {SceneOf(R"(<layers include="a;;b"/>)"), libraryAB, plainA, plainB}},
        {"list_of_separators_only", {SceneOf(R"(<layers include=" ; ;"/>)"), libraryA, plainA}},
        {"list_naming_an_alias_twice", {SceneOf(R"(<layers include="a;a"/>)"), libraryA, plainA}},
        {"template_attributes_and_text",
         {SceneOf(R"(<layers><n template="a:t" x="own">own text</n><m template="a:u">old</m>)"
                  R"(<o template=""/></layers>)"),
          libraryA, Include("a", R"(<layers><t x="1" y="2">tmpl text</t><u/></layers>)")}},
        {"two_source_children_of_one_name",
         {SceneOf(R"(<layers><n template="a:t"/></layers>)"), libraryA,
          Include("a", R"(<layers><t><c p="1"/><c q="2"/></t></layers>)")}},
        {"template_source_repeats_an_attribute",
         {SceneOf(R"(<layers><n template="a:t"/></layers>)"), libraryA,
          Include("a", R"(<layers><t a="1" b="2" a="3"/></layers>)")}},
        {"merge_into_children_of_the_same_names",
         {SceneOf(R"(<layers><n template="a:t"><c p="own"/></n></layers>)"), libraryA,
          Include("a", R"(<layers><t><c p="1" r="1"><d/></c><e/></t></layers>)")}},
        {"whole_section_as_source",
         {SceneOf(R"(<layers><n template="a:"/></layers>)"), libraryA,
          Include("a", R"(<layers k="s"><la v="1"/><lb/></layers>)")}},
        {"section_picks_the_source",
         {SceneOf(R"(<layers><n template="a:t"/></layers><maps><n template="a:t"/></maps>)"),
          libraryA, Include("a", R"(<layers><t l="1"/></layers><maps><t m="1"/></maps>)")}},
        {"nested_templates_across_two_include_scenes",
         {SceneOf(R"(<layers><n template="a:t"/></layers>)"), libraryAB,
          Include("a", R"(<layers><t template="b:u" x="1"/></layers>)"),
          Include("b", R"(<layers><u y="2"><k/></u></layers>)")}},
        {"include_scene_with_its_own_library",
         {SceneOf(R"(<layers><n template="a:t"/></layers>)"),
          libraryA,
          {kIncludePath, R"(<a include="lib.xml"><layers><t template="c:u"/></layers></a>)"},
          {"data\\scenes\\inc\\lib.xml", R"(<lib><c file_name="c.xml"/></lib>)"},
          {"data\\scenes\\inc\\c.xml", R"(<c><layers><u z="3"/></layers></c>)"}}},
        {"scripts_left_as_written",
         {SceneOf(R"(<scripts include="a" template="a:t"><s template="a:t"/></scripts>)"), libraryA,
          Include("a", "<scripts><t/></scripts>")}},
        {"library_lists_an_alias_twice_with_one_file",
         {SceneOf(R"(<layers include="a"/>)"), Library(kAliasA + kAliasA), plainA}},
        {"library_lists_an_alias_with_two_files",
         {SceneOf(R"(<layers include="a"/>)"), Library(kAliasA + R"(<a file_name="inc\b.xml"/>)"),
          plainA}},
        {"template_without_colon",
         {SceneOf(R"(<layers><n template="at"/></layers>)"), libraryA, plainA}},
        {"template_source_missing",
         {SceneOf(R"(<layers><n template="a:nothing"/></layers>)"), libraryA, plainA}},
        {"template_section_missing",
         {SceneOf(R"(<maps><n template="a:"/></maps>)"), libraryA, plainA}},
        {"template_path_is_not_split",
         {SceneOf(R"(<layers><n template="a:t\u"/></layers>)"), libraryA,
          Include("a", "<layers><t><u/></t></layers>")}},
        {"template_alias_unknown",
         {SceneOf(R"(<layers><n template="zz:t"/></layers>)"), libraryA, plainA}},
        {"include_scene_without_root_in_template",
         {SceneOf(R"(<layers><n template="a:t"/></layers>)"),
          libraryA,
          {kIncludePath, "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"}}},
        {"include_scene_without_root_in_list",
         {SceneOf(R"(<layers include="a"/>)"), libraryA, {kIncludePath, " \n"}}},
        {"include_scene_names_a_scene_without_root",
         {SceneOf(R"(<layers><n template="a:t"/></layers>)"),
          libraryAB,
          Include("a", R"(<layers><t template="b:u"/></layers>)"),
          {"data\\scenes\\inc\\b.xml", ""}}},
        {"include_scene_without_the_section",
         {SceneOf(R"(<maps include="a"><own/></maps>)"), libraryA, plainA}},
        {"include_scene_used_by_three_lists_and_two_templates",
         {SceneOf(R"(<animations include="a"/><layers include="a"><n template="a:t"/></layers>)"
                  R"(<maps include="a"><m template="a:t"/></maps>)"),
          libraryA,
          Include("a", "<animations><an/></animations><layers><t x=\"1\"/></layers>"
                       "<maps><t y=\"1\"/></maps>")}},
        {"scene_missing", {}},
        {"scene_empty", {{kScenePath, ""}}},
        {"scene_blank", {{kScenePath, " \r\n\t"}}},
        {"scene_comment_only", {{kScenePath, "<!-- a scene -->"}}},
        {"scene_declaration_only", {{kScenePath, "<?xml version=\"1.0\" encoding=\"utf-8\"?>"}}},
        {"library_without_root",
         {SceneOf("<layers><own/></layers>"), {kLibraryPath, "<!-- no aliases -->"}}},
        {"text_between_elements",
         {SceneOf(R"(<layers include="a">text<own/>more</layers>)"),
          Library("words" + kAliasA + "more words"),
          Include("a", "<layers>x<la>y<c/></la></layers>")}},
        {"include_scene_templating_from_itself",
         {SceneOf(R"(<layers><n template="a:u"/><m template="a:t"/></layers>)"), libraryA,
          Include("a", R"(<layers><t v="1" template="a:t"/><u template="a:t"/></layers>)")}},
        {"include_scenes_templating_from_each_other",
         {SceneOf(R"(<layers><n template="a:ta"/></layers>)"), libraryAB,
          Include("a", R"(<layers><ta x="1" template="b:tb"/></layers>)"),
          Include("b", R"(<layers><tb y="2" template="a:ta"/></layers>)")}},
        {"section_list_naming_its_own_scene",
         {SceneOf(R"(<layers include="a"/>)"), libraryA,
          Include("a", R"(<layers include="a"><la/><lb/></layers>)")}},
        {"library_path_climbing_out",
         {{kScenePath, R"(<scene include="..\..\..\lib.xml"/>)"}, {"lib.xml", "<lib/>"}}},
        {"include_path_climbing_out",
         {SceneOf(R"(<layers include="a"/>)"), Library(R"(<a file_name="..\..\..\a.xml"/>)")}},
        {"include_scene_missing", {SceneOf(R"(<layers include="a"/>)"), libraryA}},
        {"include_scene_without_file_name", {SceneOf(R"(<layers include="a"/>)"), Library("<a/>")}},
        {"include_scene_malformed",
         {SceneOf(R"(<layers include="a"/>)"), libraryA, {kIncludePath, "<a><b></a>"}}},
        {"deep_file", {{kScenePath, DeepScene(2000)}}},
        {"template_bomb",
         {SceneOf(R"(<layers><n template="a:t0"/></layers>)"), libraryA, TemplateBomb()}},
    };
}

std::string DeepScene(int levels)
{
    // scene (1), layers (2), then a chain of "d" elements.
    std::string text = "<scene><layers>";
    // scene and layers take levels 1 and 2, so DeepScene(2000) opens 1998 "d" elements, and levels
    // of 2 or less add none.
    for (int level = 3; level <= levels; ++level)
        text += "<d>";
    // The same count of closing tags keeps the file well-formed.
    for (int level = 3; level <= levels; ++level)
        text += "</d>";
    return text + "</layers></scene>";
}

} // namespace TestSupport
