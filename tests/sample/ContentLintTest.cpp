/*
 * Tests ContentLint over a temporary copy of the test content. The fixture copies the data and
 * strategy guide folders, Edit changes the first match of a string in one file, and Check lints
 * the whole copy afresh. The plain tests first prove an edited tree still resolves, then break it
 * once and expect exactly the named misses. The Fault cases each make one edit and expect its
 * miss, with nothing else named. PrintTo lets gtest print a miss the way Describe reports it.
 */
#include "sample/ContentLint.h"

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ContentNames.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace SampleContent
{

// Misses print as the generator reports them.
void PrintTo(const ContentMiss& miss, std::ostream* out)
{
    *out << ContentLint::Describe(miss);
}

} // namespace SampleContent

namespace
{

using SampleContent::ContentLint;
using SampleContent::ContentMiss;
namespace Content = TheGame::Content;

// A copy of the build's sample content with the test world, whose harbour
// uses the most, for a test to break.
class ContentLintTest : public ::testing::Test
{
protected:
    // Each test starts from its own fresh copy, so edits never leak between tests.
    ContentLintTest() { CopyContent(QM_TEST_CONTENT_FOLDER, m_folder); }

    // Static, so that TheSampleResolves can also copy the shipped sample into a second folder.
    static void CopyContent(const std::filesystem::path& sample, const TestSupport::TempDir& folder)
    {
        // Only these two parts are copied; everything the lint reads must lie below them.
        for (const char* part : {"data", "extras/strategy_guide"})
        {
            // Creating the parents first matters for "extras/strategy_guide", whose "extras"
            // folder would not exist yet for the copy.
            std::filesystem::create_directories(folder.Path() / part);
            std::filesystem::copy(sample / part, folder.Path() / part,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Replaces the first from in file by to.
    void Edit(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = m_folder.ReadFile(file);
        const std::size_t at = text.find(from);
        // ASSERT in a void helper returns from Edit only. The test goes on with the file
        // unchanged, but the failure is still recorded with the missing string and file.
        ASSERT_NE(std::string::npos, at) << from << " in " << file;
        // Only the first match changes. An empty to deletes from, which is how "an effect without
        // its file" strips its attribute.
        text.replace(at, from.size(), to);
        m_folder.WriteFile(file, text);
    }

    // A new ContentLint on every call, so each edit made since the previous call is seen.
    std::vector<ContentMiss> Check() const { return ContentLint(m_folder.Path()).Check(); }

    TestSupport::TempDir m_folder;
};

// One broken edit and its expected report: what names the case and its test, file, from and to are
// passed to Edit, and miss must be among the results.
struct Fault
{
    // Only the description is printed, so a failing case reads by its name rather than as raw
    // pointers.
    friend void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }

    const char* what;
    const char* file;
    // Must occur in file, or Edit fails the case.
    const char* from;
    const char* to;
    ContentMiss miss;
};

class ContentLintFaultTest : public ContentLintTest, public ::testing::WithParamInterface<Fault>
{
};

// Makes a gtest name from the description by turning every character that is not a letter or digit
// into '_'. For example, "no room for the close-ups under the interface of play" becomes
// "no_room_for_the_close_ups_under_the_interface_of_play".
std::string FaultName(const ::testing::TestParamInfo<Fault>& info)
{
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace

// The shipped tree and the test world's alike.
TEST_F(ContentLintTest, TheSampleResolves)
{
    // The shipped tree gets its own temporary copy beside the fixture's test world.
    TestSupport::TempDir shipped;
    CopyContent(QM_SAMPLE_FOLDER, shipped);
    // Each miss is reported with its tree's path, so a miss in one tree is not taken for one in
    // the other.
    for (const TestSupport::TempDir* tree : {&shipped, &m_folder})
        for (const ContentMiss& miss : ContentLint(tree->Path()).Check())
            ADD_FAILURE() << tree->Path() << ": " << ContentLint::Describe(miss);
}

// The harbour takes a layer with a child and an animation from an include
// scene, and its back layer a copy of that child through a template; its
// scripts and map name them. The include scene's layers use the harbour's
// map: it is not checked on its own.
TEST_F(ContentLintTest, IncludedLayersCount)
{
    // (Not "lantern": a layer named like an inventory item gives it on a click.)
    m_folder.WriteFile("data/scenes/harbour/parts.xml",
                       R"(<library><yard_parts file_name="yard_parts.xml"/></library>)");
    // The include scene holds lamp_post with its child flame, which uses map flicker, and the
    // animation flicker_on that the map plays. It has no maps of its own, which is why it is not
    // checked alone.
    m_folder.WriteFile("data/scenes/harbour/yard_parts.xml",
                       R"(<scene><layers><lamp_post position="0 0" size="8 8">)"
                       R"(<flame position="0 0" size="8 8" maps="flicker"/></lamp_post></layers>)"
                       R"(<animations><flicker_on><window alpha="1"/></flicker_on></animations>)"
                       R"(</scene>)");
    // parts.xml maps the alias yard_parts to yard_parts.xml, and the harbour's layers take that
    // scene's layers through the alias.
    Edit("data/scenes/harbour/harbour.xml", "<scene><layers>",
         R"(<scene include="parts.xml"><layers include="yard_parts">)");
    // Templating back on yard_parts:lamp_post gives back a copy of flame, which is why a
    // back___flame handler is valid below.
    Edit("data/scenes/harbour/harbour.xml", "<back ", R"(<back template="yard_parts:lamp_post" )");
    // The empty maps element becomes the included animations plus a flicker map whose event plays
    // flicker_on, so flame's maps="flicker" resolves.
    Edit("data/scenes/harbour/harbour.xml", "<maps/>",
         R"(<animations include="yard_parts"/>)"
         R"(<maps><flicker><s event="e" animation="flicker_on"/></flicker></maps>)");
    // Handler names join a layer path with "___": ON_CLICK_lamp_post___flame stands for
    // lamp_post/flame. The back handler also plays flicker_on on back through a script call.
    Edit("data/scenes/harbour/harbour.lua", "function update(p)",
         "function ON_CLICK_lamp_post___flame(p) end\n"
         "function ON_CLICK_back___flame(p) p:play_animation_on_layer('flicker_on', 'back') end\n"
         "function update(p)");
    // With every name resolving, the tree must give no miss at all.
    for (const ContentMiss& miss : Check())
        ADD_FAILURE() << ContentLint::Describe(miss);

    // A mistyped alias leaves the scene's layers unknown: it alone is named.
    Edit("data/scenes/harbour/harbour.xml", R"(include="yard_parts")", R"(include="yard_part")");
    // ElementsAre demands exactly this one miss. The layers, animation, map and handlers that came
    // through the alias are not reported as well.
    EXPECT_THAT(Check(), ::testing::ElementsAre(ContentMiss{"data/scenes/harbour/harbour.xml",
                                                            "yard_part", "no such include scene"}));
}

// A condition quest tests variables; a navigation condition names quests.
TEST_F(ContentLintTest, QuestConditionsAreOverVariables)
{
    // The new quest's condition tests the variable crate_looked_at against '1' and highlights the
    // crate layer. A condition quest naming a variable is valid, as the clean check next shows.
    Edit("data/hint_system/quest_se.xml", "<harbour>",
         "<harbour><crate_seen type=\"condition\" condition=\"crate_looked_at='1'\" "
         "highlight_layer=\"crate\"/>");
    for (const ContentMiss& miss : Check())
        ADD_FAILURE() << ContentLint::Describe(miss);

    // A navigation condition must name a quest, so the same variable name there is reported as no
    // such quest.
    Edit("data/hint_system/navigation_se.xml", "condition=\"solve_lock\"",
         "condition=\"crate_looked_at\"");
    EXPECT_THAT(Check(), ::testing::ElementsAre(ContentMiss{"data/hint_system/navigation_se.xml",
                                                            "crate_looked_at", "no such quest"}));
}

TEST_F(ContentLintTest, NamesAMissingIncludeFile)
{
    // The library names yard_parts.xml, but that file is never written.
    m_folder.WriteFile("data/scenes/harbour/parts.xml",
                       R"(<library><yard_parts file_name="yard_parts.xml"/></library>)");
    Edit("data/scenes/harbour/harbour.xml", "<scene><layers>",
         R"(<scene include="parts.xml"><layers include="yard_parts">)");
    // The missing file is named by its path resolved from the harbour scene's folder:
    // "yard_parts.xml" becomes "data/scenes/harbour/yard_parts.xml".
    EXPECT_THAT(Check(), ::testing::ElementsAre(ContentMiss{"data/scenes/harbour/harbour.xml",
                                                            "data/scenes/harbour/yard_parts.xml",
                                                            "no such include scene file"}));
}

// Entries of the texture information are taken as they are: each must name
// its picture and alpha picture.
TEST_F(ContentLintTest, NamesMissingTextureInfoPictures)
{
    // Each entry is a stem, a picture suffix and an alpha suffix. The second entry asks for stem +
    // ".png" and stem + "_alpha.png", for example "data\scenes\harbour\pupils" + ".png". Only
    // those two names are expected as misses, with the backslashes kept as written. The first
    // entry, with its empty alpha suffix, yields no miss.
    const TestSupport::Bytes info =
        TestSupport::MakeTsf({{"data\\scenes\\harbour\\pupil", ".png", ""},
                              {"data\\scenes\\harbour\\pupils", ".png", "_alpha.png"}});
    // The generated bytes replace the copy's texture information file whole.
    m_folder.WriteFile("data/textures.tsf", std::string(info.begin(), info.end()));
    EXPECT_THAT(Check(),
                ::testing::ElementsAre(
                    ContentMiss{"data/textures.tsf", R"(data\scenes\harbour\pupils.png)",
                                "no such texture"},
                    ContentMiss{"data/textures.tsf", R"(data\scenes\harbour\pupils_alpha.png)",
                                "no such texture"}));
}

TEST_F(ContentLintTest, NamesATexturePackWithoutItsShader)
{
    // With the .srf description gone, the miss is laid on the resource list that names the pack,
    // under the pack's file name.
    std::filesystem::remove(m_folder.Path() / "data/extras_puzzle/mn_01.srf");
    EXPECT_THAT(Check(), ::testing::ElementsAre(
                             ContentMiss{"data/extras_puzzle/resources.xml", "mn_01.gtp",
                                         "no shader description beside the texture pack"}));
}

// The description beside a pack (or a model or particle system) names its
// textures from its own folder.
TEST_F(ContentLintTest, NamesAMissingTextureOfAShaderDescription)
{
    // The texture is named by its path without extension, so deleting the .tga file reports
    // "data/extras_puzzle/mn_010".
    std::filesystem::remove(m_folder.Path() / "data/extras_puzzle/mn_010.tga");
    EXPECT_THAT(Check(), ::testing::ElementsAre(ContentMiss{"data/extras_puzzle/resources.xml",
                                                            "data/extras_puzzle/mn_010",
                                                            "no such texture"}));
}

// A shader of numbered frames names frame 0; the others count over the end
// of that name, and every one must be there.
TEST_F(ContentLintTest, NumbersFramesOverTheEndOfTheName)
{
    // Both frames are copies of an existing picture, so only their names matter here.
    const std::string picture = m_folder.ReadFile("data/map/yard.png");
    m_folder.WriteFile("data/map/glow0.png", picture);
    m_folder.WriteFile("data/map/glow1.png", picture);
    // glow0 with two frames asks for glow0 and glow1, counting over the trailing digit.
    Edit("data/map/resources.xml", R"(<shader name="yard")",
         R"(<shader name="glow" texture_name="glow0" frame_count="2"/><shader name="yard")");
    for (const ContentMiss& miss : Check())
        ADD_FAILURE() << ContentLint::Describe(miss);

    // Three frames would also ask for glow2, which does not exist. The miss still names the
    // shader's texture_name, glow0, rather than the missing frame.
    Edit("data/map/resources.xml", R"(frame_count="2")", R"(frame_count="3")");
    EXPECT_THAT(Check(), ::testing::ElementsAre(
                             ContentMiss{"data/map/resources.xml", "glow0", "no such texture"}));
}

TEST_P(ContentLintFaultTest, NamesTheFileAndTheName)
{
    const Fault& fault = GetParam();
    // Each case edits its own fresh copy, so the cases never combine.
    Edit(fault.file, fault.from, fault.to);
    const std::vector<ContentMiss> misses = Check();
    // Contains uses ContentMiss equality, so file, name and reason must all match. The loop below
    // accepts further misses only if they carry the same name.
    EXPECT_THAT(misses, ::testing::Contains(fault.miss)) << fault.what;
    // Nothing else is blamed for it.
    for (const ContentMiss& miss : misses)
        EXPECT_EQ(fault.miss.name, miss.name) << ContentLint::Describe(miss);
}

// Each case breaks one reference in the copy. Path cases keep the content's backslashes in the
// expected name. Handler cases show how names are split: ON_USE_<item>_ON_<zone> blames keys as an
// item or lok as a drop zone, and "___" in a click handler becomes "/" in the layer path. Lowering
// extra_height, or dropping it, reports the window as lying under close-ups or the menu screen. An
// emptied effect_file blames the effect's layer name, crate_sparkles, rather than a file.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentLintFaultTest,
    ::testing::Values(
        Fault{"a missing shader",
              "data/ui/gui_loaded.xml",
              R"(shader="game_ui/panel")",
              R"(shader="game_ui/pane")",
              {"data/ui/gui_loaded.xml", "game_ui/pane", "no such shader"}},
        Fault{"no room for the close-ups under the interface of play",
              "data/ui/gui_loaded.xml",
              R"(<window_game_logic_upper position="0 0" size="0 0" extra_height="3000"/>)",
              R"(<window_game_logic_upper position="0 0" size="0 0" extra_height="900"/>)",
              {"data/ui/gui_loaded.xml", "window_game_logic_upper",
               "lies under a location's close-ups"}},
        Fault{"a menu window under the interface's Guide and Credits",
              "data/ui/main_menu_loaded_mn.xml",
              R"(<window_welcome position="0 2000" size="1024 768" enabled="0" extra_height="60">)",
              R"(<window_welcome position="0 2000" size="1024 768" enabled="0">)",
              {"data/ui/main_menu_loaded_mn.xml", "window_welcome",
               "lies under the interface's menu screen"}},
        Fault{"a shader missing from the stage's lists",
              "data/scenes/harbour/harbour.xml",
              R"(shader="location/door")",
              R"(shader="location/dore")",
              {"data/scenes/harbour/harbour.xml", "location/dore",
               "no such shader in the stage's lists"}},
        Fault{"a shader's missing texture",
              "data/map/resources.xml",
              R"(texture_name="yard")",
              R"(texture_name="yarde")",
              {"data/map/resources.xml", "yarde", "no such texture"}},
        Fault{"a mistyped layer path in a quest",
              "data/hint_system/quest_se.xml",
              R"(highlight_layer="crate")",
              R"(highlight_layer="crates")",
              {"data/hint_system/quest_se.xml", "crates", "no such layer"}},
        Fault{"a mistyped layer path in a script",
              "data/ui/gui_loaded.lua",
              "'window_credits/button_close'",
              "'window_credit/button_close'",
              {"data/ui/gui_loaded.lua", "window_credit/button_close", "no such layer"}},
        Fault{"a mistyped layer path in a scene",
              "data/scenes/harbour/harbour.xml",
              R"(mini_game_click_area_layer="lock_area")",
              R"(mini_game_click_area_layer="lockarea")",
              {"data/scenes/harbour/harbour.xml", "lockarea", "no such layer"}},
        Fault{"a path climbing out",
              "data/map/resources.xml",
              R"(file_name="scroll.zml")",
              R"(file_name="..\..\..\scroll.zml")",
              {"data/map/resources.xml", R"(..\..\..\scroll.zml)", "path leaves the data folder"}},
        Fault{"an absolute path",
              "data/levels/levels.xml",
              R"(file_name="data\scenes\harbour\resources.xml")",
              R"(file_name="\\server\scenes\harbour\resources.xml")",
              {"data/levels/levels.xml", R"(\\server\scenes\harbour\resources.xml)",
               "path leaves the data folder"}},
        Fault{"a folder name that is a path",
              "data/levels/levels.xml",
              R"(scene_folder="lid")",
              R"(scene_folder="..\lid")",
              {"data/levels/levels.xml", R"(..\lid)", "scene folder is not a safe file name"}},
        Fault{"a missing text key",
              "data/ui/gui_loaded.xml",
              R"(text="game_ui/close")",
              R"(text="game_ui/closed")",
              {"data/ui/gui_loaded.xml", "game_ui/closed", "no such text key"}},
        Fault{"a missing font",
              "data/ui/gui_loaded.xml",
              R"(font="menu_text")",
              R"(font="menu_txt")",
              {"data/ui/gui_loaded.xml", "menu_txt", "no such font"}},
        Fault{"a missing sound",
              "data/inventory/inventory.xml",
              R"(sound="sounds/key_turn")",
              R"(sound="sounds/key_twist")",
              {"data/inventory/inventory.xml", "sounds/key_twist", "no such sound"}},
        Fault{"a missing sound in a script",
              "data/diary/diary.lua",
              "function ON_OPEN(p) show(p)",
              "function ON_OPEN(p) p:play_sound('sounds/book_opens') show(p)",
              {"data/diary/diary.lua", "sounds/book_opens", "no such sound"}},
        Fault{"a missing GUI sound file",
              "data/audio/gui_sounds.xml",
              R"(sounds\gui\type.wav)",
              R"(sounds\gui\typo.wav)",
              {"data/audio/gui_sounds.xml", R"(data\audio\sounds\gui\typo.wav)",
               "no such sound file"}},
        Fault{"a missing item",
              "data/scenes/harbour/harbour.xml",
              R"(accepts_items="key")",
              R"(accepts_items="keys")",
              {"data/scenes/harbour/harbour.xml", "keys", "no such item"}},
        Fault{"a missing place",
              "data/scenes/harbour/harbour.lua",
              "'_go_to_place', 'lighthouse'",
              "'_go_to_place', 'lightship'",
              {"data/scenes/harbour/harbour.lua", "lightship", "no such place"}},
        Fault{"a missing quest",
              "data/hint_system/navigation_se.xml",
              R"(condition="solve_lock")",
              R"(condition="solve_lok")",
              {"data/hint_system/navigation_se.xml", "solve_lok", "no such quest"}},
        Fault{"a missing effect file",
              "data/scenes/harbour/harbour.xml",
              R"(effect_file="glow.pyro")",
              R"(effect_file="glo.pyro")",
              {"data/scenes/harbour/harbour.xml", "glo.pyro", "no such effect file"}},
        Fault{"an effect without its file",
              "data/scenes/harbour/harbour.xml",
              R"(effect_file="sparks.pyro")",
              "",
              {"data/scenes/harbour/harbour.xml", "crate_sparkles",
               "pyro effect has no effect_file"}},
        Fault{"a missing particle system file",
              "data/inventory/resources.xml",
              R"(file_name="particles\item_fly.psf")",
              R"(file_name="particles\item_flies.psf")",
              {"data/inventory/resources.xml", R"(particles\item_flies.psf)",
               "no such particles file"}},
        Fault{"a missing texture pack",
              "data/scenes/harbour/harbour.xml",
              "<puzzle_piece ",
              R"(<puzzle_piece texture_pack="extras_puzzle/mn_02" )",
              {"data/scenes/harbour/harbour.xml", "extras_puzzle/mn_02", "no such texture pack"}},
        Fault{"a missing layer of a texture pack",
              "data/scenes/harbour/harbour.xml",
              "<puzzle_piece ",
              R"(<puzzle_piece texture_pack="extras_puzzle/mn_01" texture_name="imag" )",
              {"data/scenes/harbour/harbour.xml", "imag", "no such layer in the texture pack"}},
        Fault{"a missing animation in a script",
              "data/ui/gui_loaded.lua",
              "'congrats_off',",
              "'congrats_of',",
              {"data/ui/gui_loaded.lua", "congrats_of", "no such animation"}},
        Fault{"a missing animation in a map",
              "data/ui/gui_loaded.xml",
              R"(animation="move_back")",
              R"(animation="move_bak")",
              {"data/ui/gui_loaded.xml", "move_bak", "no such animation"}},
        Fault{"a missing map",
              "data/ui/gui_loaded.xml",
              R"(maps="menu_button")",
              R"(maps="menu_buton")",
              {"data/ui/gui_loaded.xml", "menu_buton", "no such map"}},
        Fault{"a use handler for a missing item",
              "data/scenes/harbour/harbour.lua",
              "ON_USE_key_ON_lock",
              "ON_USE_keys_ON_lock",
              {"data/scenes/harbour/harbour.lua", "keys", "no such item"}},
        Fault{"a use handler for a missing drop zone",
              "data/scenes/harbour/harbour.lua",
              "ON_USE_key_ON_lock",
              "ON_USE_key_ON_lok",
              {"data/scenes/harbour/harbour.lua", "lok", "no such drop zone"}},
        Fault{"a click handler for a missing layer",
              "data/diary/diary.lua",
              "ON_CLICK_book___close_button___text",
              "ON_CLICK_book___close_button___txt",
              {"data/diary/diary.lua", "book/close_button/txt", "no such layer"}},
        Fault{"a mini-game without a type",
              "data/levels/levels.xml",
              R"(<lock type="test")",
              "<lock",
              {"data/levels/levels.xml", "lock", "mini-game has no type"}},
        Fault{
            "a script stub without its variable",
            "data/levels/levels.xml",
            R"(<lock type="test")",
            R"(<lock type="script_stub")",
            {"data/levels/levels.xml", "lock", "script stub has no complete_mini_game_variable"}}),
    FaultName);

// Names the game's code asks for: the miss names the class that asks.
INSTANTIATE_TEST_SUITE_P(
    CodeNames, ContentLintFaultTest,
    ::testing::Values(Fault{"the last of a numbered shader",
                            "data/inventory/resources.xml",
                            R"(<shader name="cross_out_2")",
                            R"(<shader name="cross_out_9")",
                            {"GroupTitle", std::string(Content::kCrossOutStem) + "2",
                             "no such shader"}},
                      Fault{"a model",
                            "data/inventory/resources.xml",
                            R"(<model name="scroll_left")",
                            R"(<model name="scroll_lft")",
                            {"Inventory", Content::kScrollLeft, "no such model"}},
                      Fault{"a sound",
                            "data/audio/audio.xml",
                            "<ho_item_fly ",
                            "<ho_item_flies ",
                            {"HoItemFly", Content::kItemFlySound, "no such sound"}},
                      Fault{"a text key",
                            "data/texts/texts.xml",
                            "<hint_unavailable ",
                            "<hint_unavailabel ",
                            {"GameLogic", Content::kHintUnavailableText, "no such text key"}}),
    FaultName);
