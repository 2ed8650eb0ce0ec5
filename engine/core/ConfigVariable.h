#pragma once

#include <cstdint>
#include <string>

namespace ZephraEngine
{

enum ConfigType : std::int32_t
{
    CONFIG_TYPE_INT = 0,
    CONFIG_TYPE_FLOAT = 1,
    CONFIG_TYPE_BOOL = 2,
    CONFIG_TYPE_STRING = 3,
    CONFIG_TYPE_COMMAND = 4,
};

// One registered setting or command. bound points at the owner's field of the
// type (std::int32_t, float, bool or std::string); commands have none.
struct ConfigVariable
{
    ConfigType type = CONFIG_TYPE_INT;
    bool locked = false;
    bool saved = false;
    void* bound = nullptr;
    std::string defaultText;
    // Commands: true while idle, false once triggered. Unused otherwise.
    bool state = false;
    bool trackChanges = false;
    std::int32_t lastInt = 0;
    float lastFloat = 0.0f;
    bool lastBool = false;
    std::string lastString;
    bool changed = false;
    // Detached from its owner: only pendingText (the last value) remains.
    bool placeholder = false;
    std::string pendingText;
    // Numbers: values outside [minimum, maximum] are clamped when set.
    bool ranged = false;
    double minimum = 0.0;
    double maximum = 0.0;
};

} // namespace ZephraEngine
