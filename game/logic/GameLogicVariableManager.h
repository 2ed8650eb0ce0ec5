#pragma once

// The game variables through which the scripts and the game logic talk:
// commands a script sets and a step of the frame carries out and empties,
// and states the game logic publishes. They are bound once per visit, so a
// frame reads them through references instead of by name.

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

class GameLogicVariableManager
{
public:
    // One per table row, in row order. A family is five rows, indices 0 to 4.
    enum Variable : std::int32_t
    {
        SHOW_COMMENT,
        SHOW_RANDOM_COMMENT,
        SCENE_STARTUP,
        SCENE_ANIMATION,
        SCENE_ANIMATION_STATE,
        SCENE_ANIMATION_SPEED,
        SCENE_ANIMATION_PLAYING,
        DROP_ITEM_AFTER_USE,
        INVENTORY_ITEM_ON_MOUSE,
        GO_TO_PLACE,
        COLLECT_POSITION,
        COLLECT_HO_ITEM,
        COLLECT_ITEM,
        REMOVE_ITEM,
        DROP_ITEM,
        SHOW_BLACK_STRIPES,
        SET_TOP_BLACK_STRIPE_SIZE,
        SET_BOTTOM_BLACK_STRIPE_SIZE,
        BLACK_STRIPES_TEXT,
        OPEN_SUBSCREEN,
        CLOSE_SUBSCREEN,
        GAME_IS_OVER,
        GAME_IS_OVER_MN,
        EXIT_TO_MAIN_MENU,
        HIDE_GLINTS,
        DISABLE_CLOSE_SUBSCREEN,
        DISABLE_HINT,
        OPEN_INVENTORY,
        LOCK_SCENE,
        HIDE_UI,
        SHOW_GLINT,
        HIDE_GLINT,
        MUTE_GAME_MUSIC,
        HIDE_CURSOR,
        SHOW_SKIP_FOR_VIDEO,
        DISABLE_DIARY,
        PLAY_LEAVE_SCENE_SOUND,
        MUTE_SOUND_GROUPS,
        UNMUTE_SOUND_GROUPS,
        FULLSCREEN_VIDEO_STATE,
        START_DIALOG,
        START_DIALOG_MODAL,
        STOP_DIALOG,
        UI_OPEN_ARTEFACT,
        LOCK_ARTEFACT_SCENE,
        COLLECT_COLLECTION_PIECE_INDEX,
        COLLECT_COLLECTION_PIECE_LAYER_NAME,
        COLLECTION_NEW_PIECE_FOUND,
        HO_ALTERNATIVE_MINIGAME_ACTIVE,
        CURRENT_SCENE,
        MAP_CLOSE,
        CHANGE_PLAYLIST,
        MORPHING_OBJECT_COLLECTED,
        ADD_BONUS_0,
        ADD_BONUS_POS_0 = ADD_BONUS_0 + 5,
        ADD_BONUS_LAYER_0 = ADD_BONUS_POS_0 + 5,
        ADD_PLATE_BONUS_0 = ADD_BONUS_LAYER_0 + 5,
        ADD_PLATE_BONUS_ID_0 = ADD_PLATE_BONUS_0 + 5,
        ADD_BONUS_ID_0 = ADD_PLATE_BONUS_ID_0 + 5,
        BONUS_PLATE_NAME = ADD_BONUS_ID_0 + 5,
        BONUS_PLATE_ICON,
        BONUS_PLATE_SCORE,
        CHANGE_SCORE_NAME,
        CHANGE_SCORE_POINTS,
        CHANGE_SCORE_TYPE,
        CHANGE_SCORE_ICON,
        CHANGE_SCORE_FLAG,
        ENGINE_TRACK_IMP_NAME_WINDOW,
        VARIABLE_COUNT
    };

    static constexpr std::int32_t kFamilySize = 5;

    // Nothing bound.
    GameLogicVariableManager() = default;
    // Only forgets the references; the variables own the values.
    virtual ~GameLogicVariableManager();

    GameLogicVariableManager(const GameLogicVariableManager&) = delete;
    GameLogicVariableManager& operator=(const GameLogicVariableManager&) = delete;

    // Every row in table order: the variable, created empty when missing,
    // and its default assigned when the row has one. The references stay
    // valid while the variables are neither cleared nor reloaded.
    void Bind(SceneTools::SceneVariableManager& variables);
    bool IsBound() const { return m_values[0] != nullptr; }

    // The value of a row; index picks a family member (0 to 4). Inline: the
    // frame reads dozens of them.
    std::string& Get(Variable variable, std::int32_t index = 0) const
    {
        const std::int32_t row = variable + index;
        assert(index >= 0 && index < kFamilySize && row < VARIABLE_COUNT &&
               m_values[row] != nullptr);
        return *m_values[row];
    }

    static std::string_view Name(Variable variable);

    // Once per visit after the binding: progress kept under the older
    // "_hidden_completed-" name moves to "_all_items_collected_on-", and the
    // edition marks the scripts test are set.
    static void PrepareVisit(SceneTools::SceneVariableManager& variables, const std::string& place);

private:
    std::string* m_values[VARIABLE_COUNT] = {};
};

} // namespace TheGame
