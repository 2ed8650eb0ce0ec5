#pragma once

// The location-visit target's input: two little-endian u32 lengths, then the
// camera file, the location scene's state and the variables file (the rest).
// Lengths past the end are cut to what is there.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

struct LocationVisitInput
{
    std::string camera;
    std::string scene;
    std::string variables;

    static LocationVisitInput Cut(const std::uint8_t* data, std::size_t size)
    {
        const std::string input(reinterpret_cast<const char*>(data), size);
        std::size_t at = 0;
        const auto length = [&input, &at]
        {
            std::uint32_t value = 0;
            for (int i = 0; i < 4 && at < input.size(); ++i, ++at)
                value |= static_cast<std::uint32_t>(static_cast<unsigned char>(input[at]))
                         << (8 * i);
            return static_cast<std::size_t>(value);
        };
        const std::size_t cameraSize = length();
        const std::size_t sceneSize = length();
        LocationVisitInput parts;
        parts.camera = input.substr(at, cameraSize);
        at += parts.camera.size();
        parts.scene = input.substr(at, sceneSize);
        at += parts.scene.size();
        parts.variables = input.substr(at);
        return parts;
    }

    std::string Join() const
    {
        std::string input;
        for (const std::size_t size : {camera.size(), scene.size()})
            for (int i = 0; i < 4; ++i)
                input += static_cast<char>((size >> (8 * i)) & 0xFF);
        return input + camera + scene + variables;
    }
};
