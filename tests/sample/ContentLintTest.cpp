#include "sample/ContentLint.h"

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// A copy of the build's sample content for a test to break.
class ContentLintTest : public ::testing::Test
{
protected:
    ContentLintTest()
    {
        const std::filesystem::path sample(QM_SAMPLE_FOLDER);
        for (const char* part : {"data", "extras/strategy_guide"})
        {
            std::filesystem::create_directories(m_folder.Path() / part);
            std::filesystem::copy(sample / part, m_folder.Path() / part,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Replaces the first from in file by to.
    void Edit(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = m_folder.ReadFile(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << from << " in " << file;
        text.replace(at, from.size(), to);
        m_folder.WriteFile(file, text);
    }

    std::vector<ContentMiss> Check() const { return ContentLint(m_folder.Path()).Check(); }

    TestSupport::TempDir m_folder;
};

struct Fault
{
    friend void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }

    const char* what;
    const char* file;
    const char* from;
    const char* to;
    ContentMiss miss;
};

class ContentLintFaultTest : public ContentLintTest, public ::testing::WithParamInterface<Fault>
{
};

} // namespace

TEST_F(ContentLintTest, TheSampleResolves)
{
    const std::vector<ContentMiss> misses = Check();
    for (const ContentMiss& miss : misses)
        ADD_FAILURE() << ContentLint::Describe(miss);
}

TEST_P(ContentLintFaultTest, NamesTheFileAndTheName)
{
    const Fault& fault = GetParam();
    Edit(fault.file, fault.from, fault.to);
    const std::vector<ContentMiss> misses = Check();
    EXPECT_THAT(misses, ::testing::Contains(fault.miss)) << fault.what;
    // Nothing else is blamed for it.
    for (const ContentMiss& miss : misses)
        EXPECT_EQ(fault.miss.name, miss.name) << ContentLint::Describe(miss);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentLintFaultTest,
    ::testing::Values(
        Fault{"a missing shader",
              "data/ui/gui_loaded.xml",
              R"(shader="game_ui/panel")",
              R"(shader="game_ui/pane")",
              {"data/ui/gui_loaded.xml", "game_ui/pane", "no such shader"}},
        Fault{"a shader missing from the stage's lists",
              "data/scenes/harbour/harbour.xml",
              R"(shader="location/door")",
              R"(shader="location/dore")",
              {"data/scenes/harbour/harbour.xml", "location/dore",
               "no such shader in the stage's lists"}},
        Fault{"a shader's missing texture",
              "data/map/resources.xml",
              R"(texture_name="place")",
              R"(texture_name="plaice")",
              {"data/map/resources.xml", "plaice", "no such texture"}},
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
              {"data/hint_system/navigation_se.xml", "solve_lok", "no such quest"}}),
    [](const ::testing::TestParamInfo<Fault>& info)
    {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });
