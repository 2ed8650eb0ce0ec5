/*
 * Turns layout-table places into template values keyed by the layer's name. It also paints
 * pictures at such places on a canvas, converting from the GUI's 1024 x 768 y-up coordinates to
 * the canvas's y-down pixels.
 */
#include "sample/LayerPlace.h"

#include <string>

#include "sample/SampleCanvas.h"

namespace SampleContent
{

void LayerPlace::AddTo(ContentTemplate::Values& values) const
{
    const std::string key(name);
    // A layer without a shader gets no ${name.shader} value, so its template must not ask for one.
    if (shader != nullptr)
        values[key + ".shader"] = shader;
    values[key + ".position"] = std::to_string(x) + " " + std::to_string(y);
    values[key + ".size"] = std::to_string(width) + " " + std::to_string(height);
}

ContentTemplate::Values PlaceValues(std::span<const LayerPlace> places)
{
    ContentTemplate::Values values;
    for (const LayerPlace& place : places)
        place.AddTo(values);
    return values;
}

void PaintAtPlace(SampleCanvas& canvas, const TestSupport::Picture& picture, int x, int y,
                  int width, int height)
{
    const double across = canvas.GetWidth() / 1024.0;
    const double down = canvas.GetHeight() / 768.0;
    // The flip measures from the top: a layer at y 0 with height 768 starts at canvas row 0. On a
    // 2048 x 1536 canvas, x 100 maps to 200.
    canvas.Paint(picture, x * across, (768 - y - height) * down, width * across, height * down);
}

} // namespace SampleContent
