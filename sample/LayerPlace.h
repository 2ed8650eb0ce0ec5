#pragma once

// A layer's picture and rectangle in its scene (y up, from the lower left),
// as a layout table holds it and a scene's template reads it:
// ${name.shader}, ${name.position} and ${name.size}.

#include <span>

#include "sample/ContentTemplate.h"

namespace TestSupport
{
struct Picture;
}

namespace SampleContent
{

class SampleCanvas;

struct LayerPlace
{
    const char* name;
    // Null for a layer without a picture of its own (an effect, a group).
    const char* shader;
    int x, y, width, height;

    void AddTo(ContentTemplate::Values& values) const;
};

// A whole layout table's places, as a template reads them.
ContentTemplate::Values PlaceValues(std::span<const LayerPlace> places);

// Paints picture where a layer of the GUI's 1024 x 768 screen (origin lower
// left) at x, y of that size shows it, on a canvas that is the whole screen.
void PaintAtPlace(SampleCanvas& canvas, const TestSupport::Picture& picture, int x, int y,
                  int width, int height);

} // namespace SampleContent
