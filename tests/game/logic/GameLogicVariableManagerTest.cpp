/*
 * Checks GameLogicVariableManager against a SceneVariableManager. Bind must create or reuse one
 * scene variable per row, in a fixed order of 92 names. It hands out references to those very
 * strings, so writes through the manager and through the scene variables see each other. Every
 * Bind resets a handful of rows to defaults, while the rest keep their saved values. PrepareVisit
 * is tested on its own, as a static step that rewrites one place's saved completion flags and two
 * global flags.
 */
#include "game/logic/GameLogicVariableManager.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/SceneVariableManager.h"

using TheGame::GameLogicVariableManager;

namespace
{

// The names the scripts use, in row order; written out here so a misspelt
// or moved row fails.
std::vector<std::string> ExpectedNames()
{
    // Rows 0 to 52 are the single commands. For example, _scene_startup is row 2 and
    // _open_subscreen is row 19, which matters below because only even rows get a saved value.
    std::vector<std::string> names = {"_show_comment",
                                      "_show_random_comment",
                                      "_scene_startup",
                                      "_scene_animation",
                                      "_scene_animation_state",
                                      "_scene_animation_speed",
                                      "_scene_animation_playing",
                                      "_drop_item_after_use",
                                      "_inventory_item_on_mouse",
                                      "_go_to_place",
                                      "_collect_position",
                                      "_collect_ho_item",
                                      "_collect_item",
                                      "_remove_item",
                                      "_drop_item",
                                      "_show_black_stripes",
                                      "_set_top_black_stripe_size",
                                      "_set_bottom_black_stripe_size",
                                      "_black_stripes_text",
                                      "_open_subscreen",
                                      "_close_subscreen",
                                      "_game_is_over",
                                      "_game_is_over_mn",
                                      "_exit_to_main_menu",
                                      "_hide_glints",
                                      "_disable_close_subscreen",
                                      "_disable_hint",
                                      "_open_inventory",
                                      "_lock_scene",
                                      "_hide_ui",
                                      "_show_glint",
                                      "_hide_glint",
                                      "_mute_game_music",
                                      "_hide_cursor",
                                      "_show_skip_for_video",
                                      "_disable_diary",
                                      "_play_leave_scene_sound",
                                      "_mute_sound_groups",
                                      "_unmute_sound_groups",
                                      "_fullscreen_video_state",
                                      "_start_dialog",
                                      "_start_dialog_modal",
                                      "_stop_dialog",
                                      "_ui_open_artefact",
                                      "_lock_artefact_scene",
                                      "_collect_collection_piece_index",
                                      "_collect_collection_piece_layer_name",
                                      "_collection_new_piece_found",
                                      "_ho_alternative_minigame_active",
                                      "_current_scene",
                                      "_map_close",
                                      "_change_playlist",
                                      "_morphing_object_collected"};
    // Six families of five rows follow, each family's rows 0 to 4 in turn (_add_bonus_0 to
    // _add_bonus_4, then _add_bonus_pos_0 and on). They fill rows 53 to 82, and the last nine
    // names make rows 83 to 91.
    for (const char* family : {"_add_bonus_%", "_add_bonus_pos_%", "_add_bonus_layer_%",
                               "_add_plate_bonus_%", "_add_plate_bonus_%_id", "_add_bonus_%_id"})
        for (char index = '0'; index <= '4'; ++index)
        {
            std::string name = family;
            // Each family string has exactly one '%', so overwriting that single character gives
            // for example _add_plate_bonus_2_id.
            name[name.find('%')] = index;
            names.push_back(name);
        }
    for (const char* name :
         {"_bonus_plate_name", "_bonus_plate_icon", "_bonus_plate_score", "_change_score_name",
          "_change_score_points", "_change_score_type", "_change_score_icon", "_change_score_flag",
          "_engine_track_imp_name_window"})
        names.push_back(name);
    return names;
}

// The rows with a default; every other row keeps what was saved.
const std::map<std::string, std::string> kDefaults = {
    {"_scene_startup", "1"},          {"_open_subscreen", ""},    {"_close_subscreen", ""},
    {"_disable_close_subscreen", ""}, {"_hide_glint", ""},        {"_disable_diary", ""},
    {"_play_leave_scene_sound", ""},  {"_mute_sound_groups", ""}, {"_unmute_sound_groups", ""},
};

} // namespace

TEST(GameLogicVariableManager, BindsEveryRowDefaultsOverwriteSavedValuesOthersKept)
{
    const std::vector<std::string> names = ExpectedNames();
    // 53 single names + 6 × 5 family names + 9 trailing names = 92. The second check ties the
    // enum's size to the list, so a row added on one side alone fails.
    ASSERT_EQ(92u, names.size());
    ASSERT_EQ(static_cast<std::size_t>(GameLogicVariableManager::VARIABLE_COUNT), names.size());

    // Half the rows were saved with a value, the other half are missing.
    SceneTools::SceneVariableManager variables;
    // Even rows get "saved <name>" and odd rows stay absent; _unrelated shows that Bind leaves
    // names outside its table untouched.
    for (std::size_t row = 0; row < names.size(); row += 2)
        variables.SetVar(names[row], "saved " + names[row]);
    variables.SetVar("_unrelated", "kept");

    GameLogicVariableManager manager;
    EXPECT_FALSE(manager.IsBound());
    manager.Bind(variables);
    EXPECT_TRUE(manager.IsBound());

    // Bind must create each missing odd row, so the map holds all 92 names plus _unrelated and
    // nothing else.
    EXPECT_EQ(names.size() + 1, variables.GetVariables().size());
    EXPECT_EQ("kept", variables.GetVar("_unrelated"));
    for (std::size_t row = 0; row < names.size(); ++row)
    {
        // The enum's order is the list's order, so the row index casts straight to a Variable.
        const auto variable = static_cast<GameLogicVariableManager::Variable>(row);
        SCOPED_TRACE(names[row]);
        EXPECT_EQ(names[row], GameLogicVariableManager::Name(variable));
        // The reference is the variable's own value.
        EXPECT_EQ(&variables.GetOrCreateVar(names[row]), &manager.Get(variable));
        // Each row has one of three outcomes. A default wins even over a saved value
        // (_scene_startup, row 2, was saved but reads "1"). A saved even row keeps its text, and a
        // created odd row is empty.
        const auto defaulted = kDefaults.find(names[row]);
        if (defaulted != kDefaults.end())
            EXPECT_EQ(defaulted->second, manager.Get(variable));
        else if (row % 2 == 0)
            EXPECT_EQ("saved " + names[row], manager.Get(variable));
        else
            EXPECT_EQ("", manager.Get(variable));
    }

    // A command written through the reference is what the scripts read.
    manager.Get(GameLogicVariableManager::ADD_BONUS_LAYER_0, 3) = "lamp";
    EXPECT_EQ("lamp", variables.GetVar("_add_bonus_layer_3"));
    // In the other direction, a value set through the scene variables shows through the manager
    // without rebinding.
    variables.SetVar("_go_to_place", "harbour");
    EXPECT_EQ("harbour", manager.Get(GameLogicVariableManager::GO_TO_PLACE));
}

TEST(GameLogicVariableManager, EveryVisitRebindsSoSavedCommandsAreDropped)
{
    SceneTools::SceneVariableManager variables;
    {
        // This manager is destroyed before the next one binds, so values written during a visit
        // outlive it; only the next Bind changes them.
        GameLogicVariableManager visit;
        visit.Bind(variables);
        visit.Get(GameLogicVariableManager::SCENE_STARTUP) = "";
        visit.Get(GameLogicVariableManager::OPEN_SUBSCREEN) = "drawer";
        visit.Get(GameLogicVariableManager::SHOW_GLINT) = "lamp";
    }
    GameLogicVariableManager next;
    next.Bind(variables);
    // Rows with defaults are reset: _scene_startup back to "1" and _open_subscreen back to empty.
    // _show_glint has no default and keeps "lamp".
    EXPECT_EQ("1", variables.GetVar("_scene_startup"));
    EXPECT_EQ("", variables.GetVar("_open_subscreen"));
    EXPECT_EQ("lamp", variables.GetVar("_show_glint"));
}

TEST(GameLogicVariableManager, PrepareVisitMovesOlderProgressAndMarksTheEdition)
{
    struct Case
    {
        const char* hidden; // null: not saved
        const char* all;
        const char* hiddenAfter;
        const char* allAfter;
    };
    // Each row gives the saved hidden flag and all-items flag, then both after PrepareVisit. Only
    // a hidden flag of exactly "1" with the all-items flag missing or empty is moved: it becomes
    // "" and the all-items flag becomes "1". An all-items flag already set ("1" or "x") leaves
    // both alone, and "0" or "11" are never moved.
    const Case cases[] = {
        {"1", nullptr, "", "1"}, {"1", "", "", "1"},         {"1", "1", "1", "1"},
        {"1", "x", "1", "x"},    {"0", nullptr, "0", ""},    {"11", nullptr, "11", ""},
        {"", "", "", ""},        {nullptr, nullptr, "", ""}, {nullptr, "1", "", "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.hidden ? c.hidden : "(none)") + " / " +
                     (c.all ? c.all : "(none)"));
        SceneTools::SceneVariableManager variables;
        if (c.hidden != nullptr)
            variables.SetVar("_hidden_completed-attic", c.hidden);
        if (c.all != nullptr)
            variables.SetVar("_all_items_collected_on-attic", c.all);
        // Another place's progress is not this visit's to move.
        variables.SetVar("_hidden_completed-cellar", "1");
        // Saved as "1" so the check below can see PrepareVisit empty it.
        variables.SetVar("_survey_build", "1");

        GameLogicVariableManager::PrepareVisit(variables, "attic");
        EXPECT_EQ(c.hiddenAfter, variables.GetVar("_hidden_completed-attic"));
        EXPECT_EQ(c.allAfter, variables.GetVar("_all_items_collected_on-attic"));
        EXPECT_EQ("1", variables.GetVar("_hidden_completed-cellar"));
        EXPECT_EQ("", variables.GetVar("_all_items_collected_on-cellar"));
        // In every case PrepareVisit sets _is_marnith_edition to "1" and leaves _survey_build
        // reading empty.
        EXPECT_EQ("1", variables.GetVar("_is_marnith_edition"));
        EXPECT_EQ("", variables.GetVar("_survey_build"));
        // Names that were not saved are not created.
        if (c.hidden == nullptr)
        {
            EXPECT_EQ(0u, variables.GetVariables().count("_hidden_completed-attic"));
        }
        // The guard skips cases where the move itself wrote the all-items flag (hidden "1" with
        // nothing saved), since that name must exist afterwards.
        if (c.all == nullptr && c.allAfter[0] == '\0')
        {
            EXPECT_EQ(0u, variables.GetVariables().count("_all_items_collected_on-attic"));
        }
    }
}
