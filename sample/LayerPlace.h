#pragma once

// A layer's picture and rectangle in its scene (y up, from the lower left),
// as a layout table holds it and a scene's template reads it:
// ${name.shader}, ${name.position} and ${name.size}.

#include <span>

#include "sample/ContentTemplate.h"

namespace SampleContent
{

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

} // namespace SampleContent
