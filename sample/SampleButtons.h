#pragma once

// The faces of the sample's buttons: one face drawn in the four looks the
// engine numbers for a button (normal, hover, pressed, disabled), hover
// lighter, pressed darker and sunk, disabled grey. Captions are the
// engine's text labels over the face, never part of the picture.

#include <cstdint>
#include <string>

#include "sample/SampleCanvas.h"

namespace SampleContent
{

enum class ButtonShape
{
    // A rounded box filling the cell.
    Box,
    // A triangle pointing that way on a clear cell.
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    // A rounded box with a cross over it.
    Cross,
};

// A picture over a box, in the look's edge colour: what the button does.
enum class ButtonEmblem
{
    None,
    // A lamp giving light: a hint.
    Lamp,
    // Two arrows forward: skip.
    Skip,
    // A closed book with its pages: the diary.
    Book,
    // A folded map with a marked route.
    Map,
};

// In the engine's frame order.
enum class ButtonLook
{
    Normal,
    Hover,
    Pressed,
    Disabled,
};

struct ButtonFace
{
    ButtonShape shape = ButtonShape::Box;
    Colour fill;
    Colour edge;
    double edgeWidth = 2.0;
    ButtonEmblem emblem = ButtonEmblem::None;
};

// The face of the menu's buttons: dark red in a gold frame.
ButtonFace MenuButtonFace();
// A gold arrow with a dark rim, for lists, pages and the inventory's bar.
ButtonFace ArrowButtonFace(ButtonShape shape);

// The face in one look inside the rectangle (canvas pixels, y down).
void DrawButtonFace(SampleCanvas& canvas, double x, double y, double width, double height,
                    const ButtonFace& face, ButtonLook look);

// The four looks in a 2 x 2 net of cells this large: frame n in column
// n % 2 and row n / 2 from the top.
TestSupport::Picture ButtonNet(std::uint32_t cellWidth, std::uint32_t cellHeight,
                               const ButtonFace& face);

// A resource list's entry, a line of its own, for a button drawn from such a
// net; texture as the list names pictures ("pictures\button").
std::string ButtonShaderXml(const std::string& name, const std::string& texture);

} // namespace SampleContent
