#include "sample/LayerPlace.h"

#include <string>

namespace SampleContent
{

void LayerPlace::AddTo(ContentTemplate::Values& values) const
{
    const std::string key(name);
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

} // namespace SampleContent
