#pragma once

// The twelve sub-animation kinds by element name. Saved scene states and the
// scripts' completion queries use the type ids, so the order is fixed
// (movement 3 before video 4).

#include <array>
#include <cstdint>
#include <string_view>

namespace SceneTools
{

enum SubAnimationTypeId : std::uint32_t
{
    SUB_ANIMATION_FADE = 0,
    SUB_ANIMATION_MODEL = 1,
    SUB_ANIMATION_SHADER = 2,
    SUB_ANIMATION_MOVEMENT = 3,
    SUB_ANIMATION_VIDEO = 4,
    SUB_ANIMATION_FOLLOW_MOUSE = 5,
    SUB_ANIMATION_WINDOW = 6,
    SUB_ANIMATION_BUTTON = 7,
    SUB_ANIMATION_CHECK_BOX = 8,
    SUB_ANIMATION_SLIDER = 9,
    SUB_ANIMATION_TEXT_LABEL = 10,
    SUB_ANIMATION_EDIT_BOX = 11,
    SUB_ANIMATION_TYPE_COUNT = 12,
    // A description whose element name is not resolved yet.
    SUB_ANIMATION_UNRESOLVED = SUB_ANIMATION_TYPE_COUNT,
};

struct SubAnimationType
{
    const char* elementName;
    // For ids 7 and up, the sprite's GUI control type a layer needs to get
    // the kind; the other rows just count on.
    std::int32_t controlType;
    std::uint32_t typeId;
};

inline constexpr std::array<SubAnimationType, SUB_ANIMATION_TYPE_COUNT> kSubAnimationTypes{{
    {"fade", 7, SUB_ANIMATION_FADE},
    {"model", 8, SUB_ANIMATION_MODEL},
    {"shader", 9, SUB_ANIMATION_SHADER},
    {"movement", 10, SUB_ANIMATION_MOVEMENT},
    {"video", 11, SUB_ANIMATION_VIDEO},
    {"follow_mouse", 12, SUB_ANIMATION_FOLLOW_MOUSE},
    {"window", 0, SUB_ANIMATION_WINDOW},
    {"button", 1, SUB_ANIMATION_BUTTON},
    {"check_box", 2, SUB_ANIMATION_CHECK_BOX},
    {"slider", 3, SUB_ANIMATION_SLIDER},
    {"text_label", 4, SUB_ANIMATION_TEXT_LABEL},
    {"edit_box", 5, SUB_ANIMATION_EDIT_BOX},
}};

static_assert(kSubAnimationTypes.size() == 12);

constexpr bool SubAnimationTableIsIndexed()
{
    for (std::uint32_t i = 0; i < kSubAnimationTypes.size(); ++i)
        if (kSubAnimationTypes[i].typeId != i)
            return false;
    return true;
}
static_assert(SubAnimationTableIsIndexed(), "rows must sit at their type id");

// Exact, case-sensitive; SUB_ANIMATION_UNRESOLVED when no row matches.
constexpr std::uint32_t FindSubAnimationType(std::string_view elementName)
{
    for (const SubAnimationType& type : kSubAnimationTypes)
        if (elementName == type.elementName)
            return type.typeId;
    return SUB_ANIMATION_UNRESOLVED;
}

// Kinds below the window are on every layer; the rest only on a layer whose
// sprite is that GUI control.
constexpr bool IsGUISubAnimation(std::uint32_t typeId)
{
    return typeId > SUB_ANIMATION_WINDOW && typeId < SUB_ANIMATION_TYPE_COUNT;
}

} // namespace SceneTools
