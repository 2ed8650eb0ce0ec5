/*
 * Holds the engine's named settings, each a ConfigVariable keyed by its lower-cased name. A
 * non-command variable writes parsed text through a pointer to a bound field, while a command only
 * carries a state flag. Load resets unlocked variables, reads the .ini file whole and runs each
 * line through ExecuteCommand; lines naming variables not yet added wait in m_pendingLines until
 * AddVariable registers that name. StoreValue turns a variable into a placeholder holding its
 * text, which a later AddVariable of the same name rebinds. Update raises changed flags for
 * tracked values that moved, and EndFrame clears them.
 */
#include "engine/core/Config.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{
namespace
{

constexpr std::uint32_t kSettingsCacheLimit = 2097152;
// Update counts a float as changed only when it moves by more than this amount.
constexpr float kFloatTolerance = 0.0001f;
// Ranges of the engine's own numbers: the picture's adjustments around 1.0,
// and Direct3D's largest anisotropy (the device clamps further).
constexpr double kPictureMinimum = 0.0;
constexpr double kPictureMaximum = 10.0;
constexpr double kMaxAnisotropy = 16.0;

// Without a FileManager, the folder chain is created before writing so that the file can be opened
// in a folder that may not exist yet.
std::unique_ptr<FileBinary> OpenSettings(const std::wstring& path, bool writeMode)
{
    if (FileManager::instance != nullptr)
        return FileManager::instance->OpenDiskFile(writeMode, path, kSettingsCacheLimit, 1);
    if (writeMode)
        CreateFolderChain(path);
    return std::make_unique<FileBinary>(path, writeMode, kSettingsCacheLimit, 1);
}

std::wstring FullPath(const std::wstring& path)
{
    return FileManager::instance != nullptr ? FileManager::instance->GetDiskPath(path) : path;
}

// A line as a command: trimmed, without its leading backslashes, and each
// pair of spaces gone, searching again at the same place (a run of four
// spaces disappears and a run of three leaves one).
std::string CommandText(const std::string& line)
{
    std::string text = line;
    TrimLeft(text);
    TrimRight(text);
    TrimLeftChar('\\', text);
    RemoveAll(text, "  ");
    return text;
}

// The lower-cased name a command's text starts with.
std::string CommandName(const std::string& text)
{
    // Skips leading spaces and backslashes, then takes everything up to the next space or
    // backslash; for example, "V_Mode 1024x768x32" gives "v_mode".
    std::size_t start = 0;
    while (start < text.size() && (IsNarrowSpace(text[start]) || text[start] == '\\'))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !IsNarrowSpace(text[end]) && text[end] != '\\')
        ++end;
    return LowerCase(text.substr(start, end - start));
}

// No setting's name holds a control character: a line whose name does is
// not text (zeros left by a crash, another file written over this one),
// whereas a value may hold any byte a hand edit left there.
bool IsTextLine(const std::string& line)
{
    const std::string name = CommandName(CommandText(line));
    return std::none_of(name.begin(), name.end(),
                        [](char c)
                        {
                            const auto byte = static_cast<unsigned char>(c);
                            return byte < 0x20 || byte == 0x7F;
                        });
}

void LogUnusedSettings(const std::wstring& path, const std::wstring& why)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Error(L"Cannot load the settings from '" +
                                        compat::DisplayPath(path) + L"': " + why +
                                        L"; the defaults are used");
}

} // namespace

// A forced video mode applies only when a default mode was given; with an empty default, the mode
// read from the file stays.
Config::Config(const std::wstring& configFolder, const std::wstring& configName,
               bool forceDefaultVideoMode, const std::string& defaultVideoMode,
               bool forceDefaultFullScreen, bool defaultFullScreen, bool forceDefaultWideScreen,
               bool defaultWideScreen)
    : m_forceDefaultVideoMode(forceDefaultVideoMode && !defaultVideoMode.empty()),
      m_forceDefaultFullScreen(forceDefaultFullScreen),
      m_forceDefaultWideScreen(forceDefaultWideScreen)
{
    const std::wstring name = configName.empty() ? L"Zephra Engine" : configName;
    // For example, folder "cfg" and name "game" give "cfg\game.ini", and an empty folder gives
    // just "game.ini".
    m_iniPath = configFolder.empty() ? name + L".ini" : configFolder + L"\\" + name + L".ini";

    // Commands get no bound field and start with state true. ExecuteCommand sets the state to
    // false, and whoever handles the command sets it back, as Update does for reset_config.
    AddVariable("reset_config", CONFIG_TYPE_COMMAND, false, nullptr, "");
    AddVariable("v_mode", CONFIG_TYPE_STRING, true, &m_videoMode,
                defaultVideoMode.empty() ? "800x600x32" : defaultVideoMode);
    AddVariable("v_fullscreen", CONFIG_TYPE_BOOL, true, &m_fullScreen,
                defaultFullScreen ? "1" : "0");
    AddVariable("v_widescreen", CONFIG_TYPE_BOOL, true, &m_wideScreen,
                defaultWideScreen ? "1" : "0");
    AddVariable("v_vsync", CONFIG_TYPE_BOOL, true, &m_vsync, "1");
    AddVariable("v_brightness", CONFIG_TYPE_FLOAT, true, &m_brightness, "1.0");
    AddVariable("v_contrast", CONFIG_TYPE_FLOAT, true, &m_contrast, "1.0");
    AddVariable("v_gamma", CONFIG_TYPE_FLOAT, true, &m_gamma, "1.0");
    AddVariable("v_window_change_mode", CONFIG_TYPE_COMMAND, false, nullptr, "");
    AddVariable("r_use_mip_mapping", CONFIG_TYPE_BOOL, true, &m_useMipMapping, "1");
    AddVariable("r_show_octree_nodes", CONFIG_TYPE_BOOL, true, &m_showOctreeNodes, "0");
    AddVariable("r_show_faces_edges", CONFIG_TYPE_BOOL, true, &m_showFacesEdges, "0");
    AddVariable("r_show_faces_normals", CONFIG_TYPE_BOOL, true, &m_showFacesNormals, "0");
    AddVariable("r_show_mip_maps", CONFIG_TYPE_BOOL, true, &m_showMipMaps, "0");
    AddVariable("r_texture_anisotropy", CONFIG_TYPE_INT, true, &m_textureAnisotropy, "1");
    AddVariable("c_invert_mouse", CONFIG_TYPE_BOOL, true, &m_invertMouse, "0");
    AddVariable("sc_take_screenshot", CONFIG_TYPE_COMMAND, false, nullptr, "");
    AddVariable("sc_take_screenshot_tga", CONFIG_TYPE_COMMAND, false, nullptr, "");
    AddVariable("sc_take_screenshot_jpg", CONFIG_TYPE_COMMAND, false, nullptr, "");
    AddVariable("sc_take_screenshot_format", CONFIG_TYPE_INT, true, &m_screenshotFormat, "0");
    AddVariable("sc_start_movie_record", CONFIG_TYPE_COMMAND, false, nullptr, "");
    AddVariable("sc_stop_movie_record", CONFIG_TYPE_COMMAND, false, nullptr, "");
    AddVariable("exit", CONFIG_TYPE_COMMAND, false, nullptr, "");
    // Ranges are set once the variables exist; SetRange re-applies the current value, so the value
    // is clamped at once.
    SetRange("v_brightness", kPictureMinimum, kPictureMaximum);
    SetRange("v_contrast", kPictureMinimum, kPictureMaximum);
    SetRange("v_gamma", kPictureMinimum, kPictureMaximum);
    SetRange("r_texture_anisotropy", 1.0, kMaxAnisotropy);
}

Config::~Config() = default;

ConfigVariable* Config::Find(const std::string& name) const
{
    // Scenes ask every frame with lower-case names: look those up as they
    // are rather than copying them. Lower-case letters, digits and
    // punctuation keep their bytes under every locale's tolower.
    const bool lower = std::none_of(name.begin(), name.end(),
                                    [](char c)
                                    {
                                        const auto byte = static_cast<unsigned char>(c);
                                        return byte >= 0x80 || (byte >= 'A' && byte <= 'Z');
                                    });
    // A name holding a capital letter or a byte of 0x80 or above is lower-cased into a copy first.
    // Placeholders are returned like any other variable, so callers check that flag.
    const auto found = lower ? m_variables.find(name) : m_variables.find(LowerCase(name));
    return found == m_variables.end() ? nullptr : found->second.get();
}

void Config::AddVariable(const std::string& name, ConfigType type, bool saved, void* bound,
                         const std::string& defaultText, bool trackChanges)
{
    const std::string key = LowerCase(name);
    // An existing name is left alone unless it is a placeholder. In that case only the bound field
    // is replaced: the type, saved flag and default passed now are ignored, and the stored text is
    // applied to the new field.
    if (ConfigVariable* existing = Find(key))
    {
        if (existing->placeholder)
        {
            existing->bound = bound;
            existing->placeholder = false;
            existing->changed = existing->trackChanges;
            SetValue(key, existing->pendingText);
        }
        return;
    }

    auto variable = std::make_unique<ConfigVariable>();
    variable->type = type;
    variable->saved = saved;
    // A command never keeps a pointer, so ApplyText and GetValue do nothing for it.
    variable->bound = type == CONFIG_TYPE_COMMAND ? nullptr : bound;
    variable->defaultText = defaultText;
    variable->state = type == CONFIG_TYPE_COMMAND;
    variable->trackChanges = trackChanges;
    // Tracked variables start out marked changed, so the frame they are added in sees them as new.
    variable->changed = trackChanges;
    m_variables[key] = std::move(variable);

    // The default is applied first, then any line the file held for this name, which overrides it.
    ResetVariable(key);
    const auto pending = m_pendingLines.find(key);
    if (pending != m_pendingLines.end())
    {
        // The line is copied before erasing, because the map entry it lives in is destroyed by the
        // erase.
        const std::string line = pending->second;
        m_pendingLines.erase(pending);
        ExecuteCommand(line);
    }
}

void Config::StoreValue(const std::string& name)
{
    ConfigVariable* variable = Find(name);
    if (variable == nullptr || variable->placeholder)
        return;
    // The value is read before the placeholder flag is set, so it comes from the bound field.
    // Afterwards GetValue returns this text, and Save still writes it.
    variable->pendingText = GetValue(name);
    variable->placeholder = true;
    // With the pointer dropped, no later SetValue or ApplyText reaches the old field.
    variable->bound = nullptr;
}

std::int32_t Config::ExecuteCommand(const std::string& line, std::string* outName)
{
    const std::string text = CommandText(line);
    if (text.empty())
        return COMMAND_EMPTY;

    const std::string name = CommandName(text);
    if (outName != nullptr)
        *outName = name;

    ConfigVariable* variable = Find(name);
    // Both unknown names and placeholders report COMMAND_UNKNOWN, and Load keeps such lines for
    // later.
    if (variable == nullptr || variable->placeholder)
        return COMMAND_UNKNOWN;
    if (variable->type == CONFIG_TYPE_COMMAND)
    {
        variable->state = false;
        return COMMAND_DONE;
    }

    std::string value = name.size() < text.size() ? text.substr(name.size()) : std::string();
    const std::size_t comment = value.find("\\\\");
    if (comment != std::string::npos)
        value.erase(comment);
    TrimLeft(value);
    TrimRight(value);
    // A name with nothing after it changes nothing.
    if (value.empty())
        return COMMAND_NO_VALUE;
    // A locked variable keeps its value. Its line is reported as locked rather than unknown, so
    // Load does not keep it waiting.
    if (variable->locked)
        return COMMAND_LOCKED;
    ApplyText(*variable, value);
    return COMMAND_DONE;
}

void Config::SetRange(const std::string& name, double minimum, double maximum)
{
    ConfigVariable* variable = Find(name);
    // Only int and float variables take a range; any other type is ignored.
    if (variable == nullptr || variable->placeholder ||
        (variable->type != CONFIG_TYPE_INT && variable->type != CONFIG_TYPE_FLOAT))
        return;
    variable->ranged = true;
    variable->minimum = minimum;
    variable->maximum = maximum;
    // Re-applying the current text clamps it now; for example, a v_gamma of 12 becomes 10.
    ApplyText(*variable, GetValue(name));
}

void Config::ApplyText(ConfigVariable& variable, const std::string& text)
{
    if (variable.bound == nullptr)
        return;
    // A hand-edited or damaged file may hold any number: it is clamped to the
    // variable's range (or its type's) rather than overflowing; a float that
    // is not a number takes the default.
    double number = std::strtod(text.c_str(), nullptr);
    if (std::isnan(number))
        number = std::strtod(variable.defaultText.c_str(), nullptr);
    if (variable.type == CONFIG_TYPE_INT)
        number = std::trunc(number);
    if (variable.ranged)
        number = std::clamp(number, variable.minimum, variable.maximum);
    switch (variable.type)
    {
    case CONFIG_TYPE_INT:
        *static_cast<std::int32_t*>(variable.bound) = static_cast<std::int32_t>(
            std::clamp(number, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                       static_cast<double>(std::numeric_limits<std::int32_t>::max())));
        break;
    case CONFIG_TYPE_FLOAT:
        *static_cast<float*>(variable.bound) = static_cast<float>(
            std::clamp(number, static_cast<double>(std::numeric_limits<float>::lowest()),
                       static_cast<double>(std::numeric_limits<float>::max())));
        break;
    case CONFIG_TYPE_BOOL:
        *static_cast<bool*>(variable.bound) = std::atoi(text.c_str()) != 0;
        break;
    case CONFIG_TYPE_STRING:
        *static_cast<std::string*>(variable.bound) = text;
        break;
    default:
        break;
    }
}

void Config::SetCommandFlag(const std::string& name, bool flag)
{
    ConfigVariable* variable = Find(name);
    if (variable != nullptr && !variable->placeholder)
        variable->state = flag;
}

bool Config::GetBool(const std::string& name) const
{
    const ConfigVariable* variable = Find(name);
    // This reports the state flag, not a bound bool's value. For a command, true means idle and
    // false means it was run since its flag was last set.
    return variable != nullptr && !variable->placeholder && variable->state;
}

bool Config::GetVariableFlag(const std::string& name) const
{
    const ConfigVariable* variable = Find(name);
    // Unlike the other getters, this still reports a placeholder's changed flag.
    return variable != nullptr && variable->changed;
}

void Config::SetValue(const std::string& name, const std::string& text)
{
    ConfigVariable* variable = Find(name);
    if (variable != nullptr && !variable->placeholder)
        ApplyText(*variable, text);
}

std::string Config::GetValue(const std::string& name) const
{
    const ConfigVariable* variable = Find(name);
    if (variable == nullptr)
        return std::string();
    // A placeholder answers with its stored text; an unbound variable answers with empty text.
    if (variable->placeholder)
        return variable->pendingText;
    if (variable->bound == nullptr)
        return std::string();
    switch (variable->type)
    {
    case CONFIG_TYPE_INT:
        return IntToString(*static_cast<const std::int32_t*>(variable->bound));
    case CONFIG_TYPE_FLOAT:
        return FloatToString(*static_cast<const float*>(variable->bound), 6);
    case CONFIG_TYPE_BOOL:
        return *static_cast<const bool*>(variable->bound) ? "1" : "0";
    case CONFIG_TYPE_STRING:
        return *static_cast<const std::string*>(variable->bound);
    default:
        return std::string();
    }
}

void Config::ResetVariable(const std::string& name)
{
    ConfigVariable* variable = Find(name);
    if (variable == nullptr || variable->placeholder)
        return;
    ApplyText(*variable, variable->defaultText);
    // Resetting a command returns it to the idle state true.
    variable->state = variable->type == CONFIG_TYPE_COMMAND;
}

std::string Config::GetDefault(const std::string& name) const
{
    const ConfigVariable* variable = Find(name);
    return variable == nullptr ? std::string() : variable->defaultText;
}

void Config::GetVariableNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& [name, variable] : m_variables)
    {
        // Placeholders are left out of the names.
        if (!variable->placeholder)
            names.push_back(name);
    }
}

void Config::ResetAll()
{
    for (const auto& [name, variable] : m_variables)
    {
        // Locked variables keep their values through ResetAll, and so through Load and through
        // reset_config.
        if (!variable->locked)
            ResetVariable(name);
    }
}

void Config::Load()
{
    ResetAll();
    // Cleared so that lines from an earlier load are not replayed into a later AddVariable.
    m_pendingLines.clear();
    const std::wstring path = FullPath(m_iniPath);
    // A missing file leaves the defaults in place without a message.
    if (compat::GetPathKind(path) == compat::PathKind::File)
    {
        // Read whole before any line is applied: a file that is not used
        // leaves every default in place.
        std::vector<std::string> lines;
        try
        {
            FileTextual text(OpenSettings(m_iniPath, false), FileTextual::kRead,
                             TEXT_ENCODING_ANSI);
            std::string line;
            while (text.ReadLine(line))
            {
                lines.push_back(std::move(line));
                // Cleared after the move, because a moved-from string is left in an unspecified
                // state.
                line.clear();
            }
        }
        catch (const FileError& error)
        {
            LogUnusedSettings(path, error.GetTextWithCause());
            // A failed read drops the lines already read, so no part of the file is applied.
            lines.clear();
        }
        // One line that is not text rejects the whole file.
        if (!std::all_of(lines.begin(), lines.end(), IsTextLine))
        {
            LogUnusedSettings(path, L"it is not text");
            lines.clear();
        }
        for (const std::string& line : lines)
        {
            std::string name;
            // Lines run in file order, so a name given twice keeps its later value. emplace keeps
            // only the first waiting line for a repeated unknown name.
            if (ExecuteCommand(line, &name) == COMMAND_UNKNOWN)
                m_pendingLines.emplace(name, line);
        }
    }
    // Forced defaults are applied after the file, so they win over saved values.
    if (m_forceDefaultVideoMode)
        ResetVariable("v_mode");
    if (m_forceDefaultFullScreen)
        ResetVariable("v_fullscreen");
    if (m_forceDefaultWideScreen)
        ResetVariable("v_widescreen");
}

void Config::Save()
{
    try
    {
        // Written as it is read (the bytes as they are, with no mark), so a
        // value that is not UTF-8 comes back unchanged.
        FileTextual text(OpenSettings(m_iniPath, true), FileTextual::kWrite, TEXT_ENCODING_ANSI);
        for (const auto& [name, variable] : m_variables)
        {
            // Commands, unsaved variables and locked variables are skipped; placeholders are
            // written with their stored text.
            if (!variable->saved || variable->locked || variable->type == CONFIG_TYPE_COMMAND)
                continue;
            // Written as "name value", the form that ExecuteCommand reads back.
            text.WriteText(name + " " + GetValue(name));
            text.WriteNewLine();
        }
        text.Close();
    }
    catch (const FileError& error)
    {
        // Errors are only logged, and only when a MessageManager exists, so a FileError never
        // leaves Save.
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Error(error.GetTextWithCause());
    }
}

void Config::Update()
{
    // A false state means reset_config was run. The flag is set back to idle before resetting
    // every unlocked variable, so the reset happens once.
    if (!GetBool("reset_config"))
    {
        SetCommandFlag("reset_config", true);
        ResetAll();
    }
    for (const auto& [name, variable] : m_variables)
    {
        // Only tracked, bound, non-placeholder variables are compared.
        if (!variable->trackChanges || variable->placeholder || variable->bound == nullptr)
            continue;
        bool differs = false;
        switch (variable->type)
        {
        case CONFIG_TYPE_INT:
        {
            const auto value = *static_cast<const std::int32_t*>(variable->bound);
            differs = value != variable->lastInt;
            variable->lastInt = value;
            break;
        }
        case CONFIG_TYPE_FLOAT:
        {
            const auto value = *static_cast<const float*>(variable->bound);
            // lastFloat moves only on a detected change, so slow drift adds up. For example, at
            // 0.00006 per frame, the second frame's total of 0.00012 exceeds 0.0001 and is
            // flagged.
            differs = std::fabs(value - variable->lastFloat) > kFloatTolerance;
            if (differs)
                variable->lastFloat = value;
            break;
        }
        case CONFIG_TYPE_BOOL:
        {
            const auto value = *static_cast<const bool*>(variable->bound);
            differs = value != variable->lastBool;
            variable->lastBool = value;
            break;
        }
        case CONFIG_TYPE_STRING:
        {
            const auto& value = *static_cast<const std::string*>(variable->bound);
            differs = value != variable->lastString;
            variable->lastString = value;
            break;
        }
        default:
            break;
        }
        // The flag is only ever raised here, so a change stays visible until EndFrame clears it.
        if (differs)
            variable->changed = true;
    }
}

void Config::EndFrame()
{
    // Clears every flag, including those set by AddVariable.
    for (const auto& [name, variable] : m_variables)
        variable->changed = false;
}

void ParseVideoMode(const std::string& text, std::uint32_t* width, std::uint32_t* height,
                    std::uint32_t* bits)
{
    // These values are used unless the text holds two x separators, so "1024x768" gives 640, 480
    // and 16.
    std::uint32_t w = 640;
    std::uint32_t h = 480;
    std::uint32_t b = 16;
    const std::size_t first = text.find_first_of("xX");
    const std::size_t second =
        first == std::string::npos ? std::string::npos : text.find_first_of("xX", first + 1);
    // For example, "1024X768x32" gives 1024, 768 and 32; a part with no digits gives 0.
    if (second != std::string::npos)
    {
        w = static_cast<std::uint32_t>(std::strtoul(text.substr(0, first).c_str(), nullptr, 10));
        h = static_cast<std::uint32_t>(
            std::strtoul(text.substr(first + 1, second - first - 1).c_str(), nullptr, 10));
        b = static_cast<std::uint32_t>(std::strtoul(text.substr(second + 1).c_str(), nullptr, 10));
    }
    // A null output pointer is skipped, so a caller can ask for only some of the parts.
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    if (bits != nullptr)
        *bits = b;
}

} // namespace ZephraEngine
