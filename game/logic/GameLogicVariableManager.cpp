/*
 * Binds each game-logic variable, by enum index, to its named string in the scene's variable
 * store, so the frame reads it through a stored pointer. A compile-time table gives every row its
 * name, enum slot and optional default, and static asserts check that the table matches the enum
 * order. Bind walks the table and records one pointer per slot; Get and IsBound in the class read
 * those slots, so Bind must run first. PrepareVisit works on the store directly: it moves one
 * per-place completion flag to its newer name and sets two edition variables.
 */
#include "game/logic/GameLogicVariableManager.h"

#include <array>
#include <cassert>

#include "scenes/SceneVariableManager.h"

namespace TheGame
{
namespace
{

using Manager = GameLogicVariableManager;

// One table entry: the script-side name, the enum slot it fills, and the value Bind assigns on
// each call.
struct Row
{
    std::string_view name;
    Manager::Variable index;
    // Assigned at every binding, so a command saved with the last visit
    // does not run again; null: the saved value is kept.
    const char* defaultValue;
};

// Marks rows with no default, so Bind leaves the loaded value untouched.
constexpr const char* kNone = nullptr;

// The array length is fixed by VARIABLE_COUNT, so a missing row would be value-initialised with an
// empty name, and RowsInEnumOrder rejects that. Family rows add an offset to the first member; for
// example "_add_bonus_pos_2" is ADD_BONUS_POS_0 + 2 = 58 + 2 = 60. A default of "" is not the same
// as kNone: it empties the variable on every bind. A default of "1" sets it instead, as for
// "_scene_startup".
constexpr std::array<Row, Manager::VARIABLE_COUNT> kTable{{
    {"_show_comment", Manager::SHOW_COMMENT, kNone},
    {"_show_random_comment", Manager::SHOW_RANDOM_COMMENT, kNone},
    {"_scene_startup", Manager::SCENE_STARTUP, "1"},
    {"_scene_animation", Manager::SCENE_ANIMATION, kNone},
    {"_scene_animation_state", Manager::SCENE_ANIMATION_STATE, kNone},
    {"_scene_animation_speed", Manager::SCENE_ANIMATION_SPEED, kNone},
    {"_scene_animation_playing", Manager::SCENE_ANIMATION_PLAYING, kNone},
    {"_drop_item_after_use", Manager::DROP_ITEM_AFTER_USE, kNone},
    {"_inventory_item_on_mouse", Manager::INVENTORY_ITEM_ON_MOUSE, kNone},
    {"_go_to_place", Manager::GO_TO_PLACE, kNone},
    {"_collect_position", Manager::COLLECT_POSITION, kNone},
    {"_collect_ho_item", Manager::COLLECT_HO_ITEM, kNone},
    {"_collect_item", Manager::COLLECT_ITEM, kNone},
    {"_remove_item", Manager::REMOVE_ITEM, kNone},
    {"_drop_item", Manager::DROP_ITEM, kNone},
    {"_show_black_stripes", Manager::SHOW_BLACK_STRIPES, kNone},
    {"_set_top_black_stripe_size", Manager::SET_TOP_BLACK_STRIPE_SIZE, kNone},
    {"_set_bottom_black_stripe_size", Manager::SET_BOTTOM_BLACK_STRIPE_SIZE, kNone},
    {"_black_stripes_text", Manager::BLACK_STRIPES_TEXT, kNone},
    {"_open_subscreen", Manager::OPEN_SUBSCREEN, ""},
    {"_close_subscreen", Manager::CLOSE_SUBSCREEN, ""},
    {"_game_is_over", Manager::GAME_IS_OVER, kNone},
    {"_game_is_over_mn", Manager::GAME_IS_OVER_MN, kNone},
    {"_exit_to_main_menu", Manager::EXIT_TO_MAIN_MENU, kNone},
    {"_hide_glints", Manager::HIDE_GLINTS, kNone},
    {"_disable_close_subscreen", Manager::DISABLE_CLOSE_SUBSCREEN, ""},
    {"_disable_hint", Manager::DISABLE_HINT, kNone},
    {"_open_inventory", Manager::OPEN_INVENTORY, kNone},
    {"_lock_scene", Manager::LOCK_SCENE, kNone},
    {"_hide_ui", Manager::HIDE_UI, kNone},
    {"_show_glint", Manager::SHOW_GLINT, kNone},
    {"_hide_glint", Manager::HIDE_GLINT, ""},
    {"_mute_game_music", Manager::MUTE_GAME_MUSIC, kNone},
    {"_hide_cursor", Manager::HIDE_CURSOR, kNone},
    {"_show_skip_for_video", Manager::SHOW_SKIP_FOR_VIDEO, kNone},
    {"_disable_diary", Manager::DISABLE_DIARY, ""},
    {"_play_leave_scene_sound", Manager::PLAY_LEAVE_SCENE_SOUND, ""},
    {"_mute_sound_groups", Manager::MUTE_SOUND_GROUPS, ""},
    {"_unmute_sound_groups", Manager::UNMUTE_SOUND_GROUPS, ""},
    {"_fullscreen_video_state", Manager::FULLSCREEN_VIDEO_STATE, kNone},
    {"_start_dialog", Manager::START_DIALOG, kNone},
    {"_start_dialog_modal", Manager::START_DIALOG_MODAL, kNone},
    {"_stop_dialog", Manager::STOP_DIALOG, kNone},
    {"_ui_open_artefact", Manager::UI_OPEN_ARTEFACT, kNone},
    {"_lock_artefact_scene", Manager::LOCK_ARTEFACT_SCENE, kNone},
    {"_collect_collection_piece_index", Manager::COLLECT_COLLECTION_PIECE_INDEX, kNone},
    {"_collect_collection_piece_layer_name", Manager::COLLECT_COLLECTION_PIECE_LAYER_NAME, kNone},
    {"_collection_new_piece_found", Manager::COLLECTION_NEW_PIECE_FOUND, kNone},
    {"_ho_alternative_minigame_active", Manager::HO_ALTERNATIVE_MINIGAME_ACTIVE, kNone},
    {"_current_scene", Manager::CURRENT_SCENE, kNone},
    {"_map_close", Manager::MAP_CLOSE, kNone},
    {"_change_playlist", Manager::CHANGE_PLAYLIST, kNone},
    {"_morphing_object_collected", Manager::MORPHING_OBJECT_COLLECTED, kNone},
    {"_add_bonus_0", Manager::Variable(Manager::ADD_BONUS_0 + 0), kNone},
    {"_add_bonus_1", Manager::Variable(Manager::ADD_BONUS_0 + 1), kNone},
    {"_add_bonus_2", Manager::Variable(Manager::ADD_BONUS_0 + 2), kNone},
    {"_add_bonus_3", Manager::Variable(Manager::ADD_BONUS_0 + 3), kNone},
    {"_add_bonus_4", Manager::Variable(Manager::ADD_BONUS_0 + 4), kNone},
    {"_add_bonus_pos_0", Manager::Variable(Manager::ADD_BONUS_POS_0 + 0), kNone},
    {"_add_bonus_pos_1", Manager::Variable(Manager::ADD_BONUS_POS_0 + 1), kNone},
    {"_add_bonus_pos_2", Manager::Variable(Manager::ADD_BONUS_POS_0 + 2), kNone},
    {"_add_bonus_pos_3", Manager::Variable(Manager::ADD_BONUS_POS_0 + 3), kNone},
    {"_add_bonus_pos_4", Manager::Variable(Manager::ADD_BONUS_POS_0 + 4), kNone},
    {"_add_bonus_layer_0", Manager::Variable(Manager::ADD_BONUS_LAYER_0 + 0), kNone},
    {"_add_bonus_layer_1", Manager::Variable(Manager::ADD_BONUS_LAYER_0 + 1), kNone},
    {"_add_bonus_layer_2", Manager::Variable(Manager::ADD_BONUS_LAYER_0 + 2), kNone},
    {"_add_bonus_layer_3", Manager::Variable(Manager::ADD_BONUS_LAYER_0 + 3), kNone},
    {"_add_bonus_layer_4", Manager::Variable(Manager::ADD_BONUS_LAYER_0 + 4), kNone},
    {"_add_plate_bonus_0", Manager::Variable(Manager::ADD_PLATE_BONUS_0 + 0), kNone},
    {"_add_plate_bonus_1", Manager::Variable(Manager::ADD_PLATE_BONUS_0 + 1), kNone},
    {"_add_plate_bonus_2", Manager::Variable(Manager::ADD_PLATE_BONUS_0 + 2), kNone},
    {"_add_plate_bonus_3", Manager::Variable(Manager::ADD_PLATE_BONUS_0 + 3), kNone},
    {"_add_plate_bonus_4", Manager::Variable(Manager::ADD_PLATE_BONUS_0 + 4), kNone},
    {"_add_plate_bonus_0_id", Manager::Variable(Manager::ADD_PLATE_BONUS_ID_0 + 0), kNone},
    {"_add_plate_bonus_1_id", Manager::Variable(Manager::ADD_PLATE_BONUS_ID_0 + 1), kNone},
    {"_add_plate_bonus_2_id", Manager::Variable(Manager::ADD_PLATE_BONUS_ID_0 + 2), kNone},
    {"_add_plate_bonus_3_id", Manager::Variable(Manager::ADD_PLATE_BONUS_ID_0 + 3), kNone},
    {"_add_plate_bonus_4_id", Manager::Variable(Manager::ADD_PLATE_BONUS_ID_0 + 4), kNone},
    {"_add_bonus_0_id", Manager::Variable(Manager::ADD_BONUS_ID_0 + 0), kNone},
    {"_add_bonus_1_id", Manager::Variable(Manager::ADD_BONUS_ID_0 + 1), kNone},
    {"_add_bonus_2_id", Manager::Variable(Manager::ADD_BONUS_ID_0 + 2), kNone},
    {"_add_bonus_3_id", Manager::Variable(Manager::ADD_BONUS_ID_0 + 3), kNone},
    {"_add_bonus_4_id", Manager::Variable(Manager::ADD_BONUS_ID_0 + 4), kNone},
    {"_bonus_plate_name", Manager::BONUS_PLATE_NAME, kNone},
    {"_bonus_plate_icon", Manager::BONUS_PLATE_ICON, kNone},
    {"_bonus_plate_score", Manager::BONUS_PLATE_SCORE, kNone},
    {"_change_score_name", Manager::CHANGE_SCORE_NAME, kNone},
    {"_change_score_points", Manager::CHANGE_SCORE_POINTS, kNone},
    {"_change_score_type", Manager::CHANGE_SCORE_TYPE, kNone},
    {"_change_score_icon", Manager::CHANGE_SCORE_ICON, kNone},
    {"_change_score_flag", Manager::CHANGE_SCORE_FLAG, kNone},
    {"_engine_track_imp_name_window", Manager::ENGINE_TRACK_IMP_NAME_WINDOW, kNone},
}};

// Runs at compile time through the static_assert below. Every row must sit at the position equal
// to its enum value and must have a non-empty name, so reordering rows or leaving one out stops
// the build.
constexpr bool RowsInEnumOrder()
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (kTable[i].index != static_cast<Manager::Variable>(i) || kTable[i].name.empty())
            return false;
    return true;
}

// Pins the count, so growing the enum without adding a matching row fails here first.
static_assert(Manager::VARIABLE_COUNT == 92);
static_assert(RowsInEnumOrder(), "every row sits at its own index");

} // namespace

GameLogicVariableManager::~GameLogicVariableManager()
{
    for (std::string*& value : m_values)
        value = nullptr;
}

// Each call rebinds all 92 slots and reassigns every non-null default. Row 0 is bound on the first
// iteration, and that slot is the one IsBound tests.
void GameLogicVariableManager::Bind(SceneTools::SceneVariableManager& variables)
{
    for (const Row& row : kTable)
    {
        std::string& value = variables.GetOrCreateVar(row.name);
        // A null default keeps the loaded value. An empty-string default clears a command left
        // from the last visit, for example "_open_subscreen".
        if (row.defaultValue != nullptr)
            value = row.defaultValue;
        // row.index equals the row's own position, as RowsInEnumOrder proves, so each slot is
        // written exactly once.
        m_values[row.index] = &value;
    }
}

// Needs no binding because it reads only the static table. The precondition is 0 <= variable <
// VARIABLE_COUNT, and only the assert checks it.
std::string_view GameLogicVariableManager::Name(Variable variable)
{
    assert(variable >= 0 && variable < VARIABLE_COUNT);
    return kTable[variable].name;
}

void GameLogicVariableManager::PrepareVisit(SceneTools::SceneVariableManager& variables,
                                            const std::string& place)
{
    // For place "hall" the names are "_hidden_completed-hall" and "_all_items_collected_on-hall".
    const std::string older = "_hidden_completed-" + place;
    const std::string newer = "_all_items_collected_on-" + place;
    // Read without creating: a visit adds no empty names to the saved list.
    if (variables.GetVar(older) == "1" && variables.GetVar(newer).empty())
    {
        // The move happens only when the older flag is exactly "1" and the newer one is empty.
        // Clearing the older flag afterwards makes a repeat call do nothing. If the newer flag is
        // already set, the older one is left as it is.
        variables.SetVar(newer, "1");
        variables.SetVar(older, "");
    }
    // Both are set on every call, after the migration; "_survey_build" is assigned an empty value.
    variables.SetVar("_is_marnith_edition", "1");
    variables.SetVar("_survey_build", "");
}

} // namespace TheGame
