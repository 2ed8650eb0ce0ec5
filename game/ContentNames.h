/*
 * Each fixed content name is declared once as an inline constexpr string, so the code that asks
 * for it and the kRequiredNames table share one spelling, with no definition needed in a source
 * file. The table pairs each name with its ContentKind and the asking class's name. Only the
 * GroupTitle cross-out entry sets count, and it expands the stem into three shader names. Names
 * from the quests header enter the table through the Quests alias. Quests::kMapScroll is listed
 * under both Shader and Model, so one name can appear under two kinds, and a checker has to key on
 * kind and name together.
 */
#pragma once

// The content the game asks for by a fixed name, and the list of every such
// name that must resolve, with the class that asks for it. A missing one
// draws the default shader or stays silent while playing; the content lint
// checks the list at build time. It stands alone, so the lint can read it
// without the engine behind it.
//
// Not listed: names the code checks before use and does without (the logos'
// pictures or videos, per-place comments, the rapid-click comments), names
// built from what content holds (cursors, item labels, map titles, music
// tracks), and names that only content using a feature needs (effects,
// mini-games, the imp-name window's default name).

#include <cstdint>

#include "quests/QuestContentNames.h"

namespace TheGame::Content
{

// Shaders.
inline constexpr const char* kCrossOutStem = "gameplay/ui/ho/cross_out_";
// Passed as count in the GroupTitle entry, so changing it changes how many stem names the lint
// expects.
inline constexpr std::uint32_t kCrossOutStrokes = 3; // cross_out_0 .. cross_out_2
// Shader and model names are slash-separated paths with no extension, unlike the File names below,
// which carry their extension and backslash separators.
inline constexpr const char* kSlotFlash = "gameplay/ui/inventory/slot_flash";
inline constexpr const char* kPaperBackground = "gameplay/ui/ho/paper_background";
// Only HintRune asks for this one; each shader has exactly one table entry, even when several
// classes share a folder.
inline constexpr const char* kHintRunes = "gameplay/ui/hint/hint_runes";
inline constexpr const char* kCommentBox = "gameplay/ui/comment_box";
inline constexpr const char* kMiniGameDescriptionBack = "gameplay/ui/mini_game_description_back";
// All seven arrow shaders belong to HintArrowsManager and each has its own entry. A new arrow
// added here is not checked until it also gets a line in kRequiredNames.
inline constexpr const char* kArrowLeft = "gameplay/ui/hint/arrow_left";
inline constexpr const char* kArrowLeftUp = "gameplay/ui/hint/arrow_left_up";
inline constexpr const char* kArrowRightDown = "gameplay/ui/hint/arrow_right_down";
inline constexpr const char* kArrowBack = "gameplay/ui/hint/arrow_back";
inline constexpr const char* kArrowForward = "gameplay/ui/hint/arrow_forward";
inline constexpr const char* kArrowUp = "gameplay/ui/hint/arrow_up";
inline constexpr const char* kArrowDown = "gameplay/ui/hint/arrow_down";

// Models.
inline constexpr const char* kScrollLeft = "gameplay/ui/inventory/scroll_left";
// The two scroll models and the slide are all asked for by Inventory.
inline constexpr const char* kScrollRight = "gameplay/ui/inventory/scroll_right";
inline constexpr const char* kSlide = "gameplay/ui/inventory/slide";

// Particle systems.
inline constexpr const char* kItemFlyParticles = "gameplay/ui/ho/particles_item_fly";

// Texture packs.
inline constexpr const char* kExtrasPuzzlePack = "extras_puzzle/mn_01";

// Sounds.
inline constexpr const char* kItemFlySound = "sounds/ho_item_fly";
// Sound names keep the sounds/ prefix inside the name itself, while shader, model and particle
// names start at gameplay/.
inline constexpr const char* kItemLandSound = "sounds/ho_item_land";
inline constexpr const char* kCrossOutSound = "sounds/ho_item_cross_out";
inline constexpr const char* kRapidClickPenaltySound = "sounds/rapid_click_penalty";
inline constexpr const char* kGoodClickSound = "sounds/ho_good_click";
inline constexpr const char* kBadClickSound = "sounds/ho_bad_click";
inline constexpr const char* kPuzzleSolvedSound = "sounds/ho_puzzle_solved";
// It has the same leaf name as kGivePopUpSound, but at the top of sounds/ rather than under
// sounds/inventory/. The two are separate entries, and each must resolve on its own.
inline constexpr const char* kItemGivenSound = "sounds/show_give_item_pop_up";
inline constexpr const char* kGivePopUpSound = "sounds/inventory/show_give_item_pop_up";
inline constexpr const char* kGivePopUpItemFlySound = "sounds/inventory/give_item_pop_up_item_fly";
inline constexpr const char* kBookOpenSound = "sounds/ui/book_open";
inline constexpr const char* kBookCloseSound = "sounds/ui/book_close";
// These sit under mini_games/ho_puzzle, yet the table lists PiecesManager as the class that asks
// for them.
inline constexpr const char* kPuzzlePickSound = "sounds/mini_games/ho_puzzle/pick";
inline constexpr const char* kPuzzleApplySound = "sounds/mini_games/ho_puzzle/apply";
// There are four volume preview sounds, all for GameHandlerOptionsWindow. The effects one is plain
// volume_slider, with no prefix.
inline constexpr const char* kMusicPreviewSound = "sounds/music_volume_slider";
inline constexpr const char* kEnvironmentPreviewSound = "sounds/environment_volume_slider";
inline constexpr const char* kEffectsPreviewSound = "sounds/volume_slider";
inline constexpr const char* kVoicePreviewSound = "sounds/voice_volume_slider";

// Text keys.
inline constexpr const char* kHintUnavailableText = "gameplay/ui/hint_unavailable";
// Text keys are slash-separated and lead with a section such as gameplay/, game_title/ or
// main_menu/.
inline constexpr const char* kSkipUnavailableText = "gameplay/ui/skip_unavailable";
inline constexpr const char* kYouGotText = "gameplay/ui/give_item_window/you_got_a";
inline constexpr const char* kMiniGameDescriptionTitle = "gameplay/ui/mini_game_description_title";
inline constexpr const char* kPopupItemText = "gameplay/ui/popup_item_text";
inline constexpr const char* kItemsListTitle = "gameplay/ui/items_list";
// It sits under gameplay/comments/, though the asking class is Inventory.
inline constexpr const char* kPartiallyCollectedText =
    "gameplay/comments/inventory_item_partially_collected";
inline constexpr const char* kWindowTitleText = "game_title/mn_full";
inline constexpr const char* kPuzzleTitleText = "main_menu/extras_menu/puzzle";
inline constexpr const char* kPuzzleTitleSecondText = "main_menu/extras_menu/puzzle_second_part";
// These three profile texts are all asked for by GameHandlerProfiles.
inline constexpr const char* kDefaultPlayerText = "main_menu/welcome/player";
inline constexpr const char* kDeleteProfileText = "main_menu/delete_profile/text";
inline constexpr const char* kProfileNameText = "main_menu/profile_name";

// Fonts.
inline constexpr const char* kItemTitleFont = "ho_item_title";
// Font names are bare identifiers with no folder part, unlike every other kind.
inline constexpr const char* kItemsListTitleFont = "items_list_title";
inline constexpr const char* kMiniGameDescriptionFont = "mini_game_description";
inline constexpr const char* kItemNameFont = "inventory_item_name";
inline constexpr const char* kCommentBoxFont = "comment_box";

// Files, from the install folder.
inline constexpr const char* kInterfaceScene = "data\\ingame_ui\\ui.xml";
inline constexpr const char* kInventoryScene = "data\\ingame_ui\\inventory.xml";
inline constexpr const char* kDiaryScene = "data\\diary\\scene.xml";
inline constexpr const char* kGuiScene = "data\\ui\\gui_loaded.xml";
inline constexpr const char* kMainMenuScene = "data\\ui\\main_menu_loaded_mn.xml";
inline constexpr const char* kExtrasPuzzleScene = "data\\extras_puzzle\\ho_puzzle.xml";
inline constexpr const char* kExtrasPuzzleConfig = "data\\extras_puzzle\\config.xml";
// It shares the mn_01 leaf with kExtrasPuzzlePack; the scene, config, layout and pack are all
// listed for ExtrasPuzzle.
inline constexpr const char* kExtrasPuzzleLayout = "data\\extras_puzzle\\layouts\\mn_01.xml";
inline constexpr const char* kScoreList = "data\\score_system\\score.xml";
inline constexpr const char* kScoreSettings = "data\\score_system\\score_settings.xml";
inline constexpr const char* kCursorList = "data\\cursors\\cursors.xml";
inline constexpr const char* kItemCatalogue = "data\\inventory\\inventory.xml";
// The video, its alpha companion and kRapidClickPenaltySound are all listed for
// RapidClickPenaltyVideo, so all three must resolve.
inline constexpr const char* kPenaltyVideo = "data\\ingame_ui\\video\\rapid_click_penalty.ogv";
inline constexpr const char* kPenaltyVideoAlpha =
    "data\\ingame_ui\\video\\rapid_click_penalty_alpha.ogv";

// These follow the order of the constant groups above, and the table lists its entries in the same
// order.
enum class ContentKind
{
    Shader,
    Model,
    Particles,
    TexturePack,
    Sound,
    Text,
    Font,
    File,
};

// This is an aggregate with a default count, so most table initialisers give only three members.
struct RequiredName
{
    ContentKind kind;
    const char* name;
    // The class is named as text rather than as a type, which keeps the header free of the
    // engine's classes.
    const char* user; // the class that asks for it
    // Above zero: name is a stem, and name0 .. name<count - 1> are asked for.
    std::uint32_t count = 0;
};

namespace Quests = VovizUrozez::Content;

// An array of literal type with static storage, so it can be walked in constant expressions as
// well as at run time.
inline constexpr RequiredName kRequiredNames[] = {
    {ContentKind::Shader, kCrossOutStem, "GroupTitle", kCrossOutStrokes},
    {ContentKind::Shader, kSlotFlash, "InventorySlot"},
    {ContentKind::Shader, kPaperBackground, "GroupsDisplayList"},
    {ContentKind::Shader, kHintRunes, "HintRune"},
    {ContentKind::Shader, kCommentBox, "CommentBox"},
    {ContentKind::Shader, kMiniGameDescriptionBack, "MiniGameDescription"},
    {ContentKind::Shader, kArrowLeft, "HintArrowsManager"},
    {ContentKind::Shader, kArrowLeftUp, "HintArrowsManager"},
    {ContentKind::Shader, kArrowRightDown, "HintArrowsManager"},
    {ContentKind::Shader, kArrowBack, "HintArrowsManager"},
    {ContentKind::Shader, kArrowForward, "HintArrowsManager"},
    {ContentKind::Shader, kArrowUp, "HintArrowsManager"},
    {ContentKind::Shader, kArrowDown, "HintArrowsManager"},
    {ContentKind::Shader, Quests::kWrongClickCross, "WrongClickCrosses"},
    {ContentKind::Shader, Quests::kGlint, "Glint"},
    {ContentKind::Shader, Quests::kMapScroll, "Map"},
    {ContentKind::Model, kScrollLeft, "Inventory"},
    {ContentKind::Model, kScrollRight, "Inventory"},
    {ContentKind::Model, kSlide, "Inventory"},
    {ContentKind::Model, Quests::kMapScroll, "Map"},
    {ContentKind::Model, Quests::kDefaultItemModel, "InventoryItemInfo"},
    {ContentKind::Particles, kItemFlyParticles, "HoItemFly"},
    {ContentKind::Particles, Quests::kItemFlyTrail, "InventoryItemController"},
    {ContentKind::TexturePack, kExtrasPuzzlePack, "ExtrasPuzzle"},
    {ContentKind::Sound, kItemFlySound, "HoItemFly"},
    {ContentKind::Sound, kItemLandSound, "HoItemFly"},
    {ContentKind::Sound, kCrossOutSound, "GroupTitle"},
    {ContentKind::Sound, kRapidClickPenaltySound, "RapidClickPenaltyVideo"},
    {ContentKind::Sound, kGoodClickSound, "GameLogic"},
    {ContentKind::Sound, kBadClickSound, "GameLogic"},
    {ContentKind::Sound, kPuzzleSolvedSound, "GameLogic"},
    {ContentKind::Sound, kItemGivenSound, "GameLogic"},
    {ContentKind::Sound, kBookOpenSound, "GameLogic"},
    {ContentKind::Sound, kBookCloseSound, "GameLogic"},
    {ContentKind::Sound, kGivePopUpSound, "Inventory"},
    {ContentKind::Sound, kGivePopUpItemFlySound, "Inventory"},
    {ContentKind::Sound, Quests::kPickItemSound, "InventoryBase"},
    {ContentKind::Sound, Quests::kPutItemSound, "InventoryBase"},
    {ContentKind::Sound, kPuzzlePickSound, "PiecesManager"},
    {ContentKind::Sound, kPuzzleApplySound, "PiecesManager"},
    {ContentKind::Sound, kMusicPreviewSound, "GameHandlerOptionsWindow"},
    {ContentKind::Sound, kEnvironmentPreviewSound, "GameHandlerOptionsWindow"},
    {ContentKind::Sound, kEffectsPreviewSound, "GameHandlerOptionsWindow"},
    {ContentKind::Sound, kVoicePreviewSound, "GameHandlerOptionsWindow"},
    {ContentKind::Text, kHintUnavailableText, "GameLogic"},
    {ContentKind::Text, kSkipUnavailableText, "GameLogic"},
    {ContentKind::Text, kYouGotText, "GiveItemPopUpWindow"},
    {ContentKind::Text, kMiniGameDescriptionTitle, "MiniGameDescription"},
    {ContentKind::Text, kPopupItemText, "PopupItemsManager"},
    {ContentKind::Text, kItemsListTitle, "GroupsDisplayList"},
    {ContentKind::Text, kPartiallyCollectedText, "Inventory"},
    {ContentKind::Text, kWindowTitleText, "Game"},
    {ContentKind::Text, kPuzzleTitleText, "GameHandlerGameExtras"},
    {ContentKind::Text, kPuzzleTitleSecondText, "GameHandlerGameExtras"},
    {ContentKind::Text, kDefaultPlayerText, "GameHandlerProfiles"},
    {ContentKind::Text, kDeleteProfileText, "GameHandlerProfiles"},
    {ContentKind::Text, kProfileNameText, "GameHandlerProfiles"},
    {ContentKind::Font, kItemTitleFont, "GroupTitle"},
    {ContentKind::Font, kItemsListTitleFont, "GroupsDisplayList"},
    {ContentKind::Font, kMiniGameDescriptionFont, "MiniGameDescription"},
    {ContentKind::Font, kItemNameFont, "InventorySlot"},
    {ContentKind::Font, kCommentBoxFont, "CommentBox"},
    {ContentKind::Font, Quests::kMapLocationTitleFont, "Map"},
    {ContentKind::Font, Quests::kItemsCountFont, "InventoryItemIcon"},
    {ContentKind::File, kInterfaceScene, "UI"},
    {ContentKind::File, kInventoryScene, "Inventory"},
    {ContentKind::File, kDiaryScene, "GameLogic"},
    {ContentKind::File, kGuiScene, "GUIGameUI"},
    {ContentKind::File, kMainMenuScene, "GameMainMenu"},
    {ContentKind::File, kExtrasPuzzleScene, "ExtrasPuzzle"},
    {ContentKind::File, kExtrasPuzzleConfig, "ExtrasPuzzle"},
    {ContentKind::File, kExtrasPuzzleLayout, "ExtrasPuzzle"},
    {ContentKind::File, kScoreList, "ScoreManager"},
    {ContentKind::File, kScoreSettings, "ScoreManager"},
    {ContentKind::File, kCursorList, "GUIGameCursor"},
    {ContentKind::File, kItemCatalogue, "GameData"},
    {ContentKind::File, kPenaltyVideo, "RapidClickPenaltyVideo"},
    {ContentKind::File, kPenaltyVideoAlpha, "RapidClickPenaltyVideo"},
};

} // namespace TheGame::Content
