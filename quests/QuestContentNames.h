#pragma once

// The content the quest engine asks for by a fixed name. It stands alone, so
// the game's list of required names (game/ContentNames.h) and the content
// lint can read it without the engine behind it.

namespace VovizUrozez::Content
{

// Shaders.
inline constexpr const char* kWrongClickCross = "gameplay/main/ui/ho/wrong_click_cross";
inline constexpr const char* kGlint = "gameplay/glint";
// The map's scroll is a model and a shader of one name; the inventory's
// slots unroll it too.
inline constexpr const char* kMapScroll = "map/scroll";

// Models.
inline constexpr const char* kDefaultItemModel = "inventory/models/default_animation";

// Particle systems.
inline constexpr const char* kItemFlyTrail = "gameplay/ui/inventory/item_fly";

// Sounds.
inline constexpr const char* kPickItemSound = "sounds/inventory/pick_item";
inline constexpr const char* kPutItemSound = "sounds/inventory/put_item";

// Fonts.
inline constexpr const char* kMapLocationTitleFont = "map_location_title";
inline constexpr const char* kItemsCountFont = "items_count_label";

} // namespace VovizUrozez::Content
