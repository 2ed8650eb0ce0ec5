/*
 * Keeps the difficulty settings in three forms. The profile file uses Write and Read in one fixed
 * order. The menu scene's text variables are read by ReadVariables and written back through
 * Published. Hint and skip modes travel as int32 in the file and as "quick", "normal" or
 * "inactive" in the variables. Published looks the five variables up once and keeps pointers to
 * them, so repeated publishing needs no further lookups.
 */
#include "game/shell/DifficultySettings.h"

#include <cstring>
#include <string_view>

#include "engine/core/FileBinary.h"
#include "engine/core/MessageManager.h"
#include "game/shell/PublishState.h"
#include "scenes/SceneVariableManager.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr const char* kHint = "_difficulty_level_hint";
constexpr const char* kSkip = "_difficulty_level_skip";
// Spelled as the menu content spells it.
constexpr const char* kPenalty = "_difficulty_level_hos_penatly";
constexpr const char* kSparklesScenes = "_difficulty_level_sparkles_scenes";
constexpr const char* kSparklesHidden = "_difficulty_level_sparkles_hidden_object";

// Any unknown mode gives an empty view, so publishing such a mode writes an empty text.
std::string_view ModeName(std::int32_t mode)
{
    switch (mode)
    {
    case DIFFICULTY_QUICK:
        return "quick";
    case DIFFICULTY_NORMAL:
        return "normal";
    case DIFFICULTY_INACTIVE:
        return "inactive";
    default:
        return {};
    }
}

// Any other text, the empty one included, leaves field as it was.
void ReadSwitch(const std::string& value, const char* on, const char* off, bool& field)
{
    if (value == on)
        field = true;
    else if (value == off)
        field = false;
}

} // namespace

std::int32_t DifficultyModeFromText(const std::string& text)
{
    if (text == "quick")
        return DIFFICULTY_QUICK;
    if (text == "normal")
        return DIFFICULTY_NORMAL;
    if (text == "inactive")
        return DIFFICULTY_INACTIVE;
    // 3 matches no DifficultyMode, so ModeName later publishes it as "".
    return 3;
}

std::string DifficultyModeName(std::int32_t mode)
{
    // Copies the view into an owned string; an unknown mode gives "".
    return std::string(ModeName(mode));
}

// Gives the same values as the member initialisers.
void DifficultySettings::Reset()
{
    mode = kNotChosen;
    hintMode = DIFFICULTY_QUICK;
    skipMode = DIFFICULTY_QUICK;
    sparklesHiddenObjects = true;
    sparklesScenes = true;
    hiddenObjectPenalty = false;
}

bool DifficultySettings::SetMode(const std::string& text)
{
    // The file keeps text up to its first zero, in a length byte.
    if (std::strlen(text.c_str()) > FileBinary::kMaxStringLength)
    {
        // With no MessageManager the text is still refused, only unlogged.
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Error(L"Difficulty mode of " + std::to_wstring(text.size()) +
                                            L" bytes is too long; the old one is kept");
        return false;
    }
    mode = text;
    return true;
}

void DifficultySettings::Write(FileBinary& stream) const
{
    // Read mirrors this order exactly; the penalty goes before both sparkle flags although it is
    // declared last.
    stream.WriteString(mode);
    stream.WriteInt32(hintMode);
    stream.WriteInt32(skipMode);
    stream.WriteBool(hiddenObjectPenalty);
    stream.WriteBool(sparklesScenes);
    stream.WriteBool(sparklesHiddenObjects);
}

void DifficultySettings::Read(FileBinary& stream)
{
    mode = stream.ReadString();
    hintMode = stream.ReadInt32();
    skipMode = stream.ReadInt32();
    hiddenObjectPenalty = stream.ReadBool();
    sparklesScenes = stream.ReadBool();
    sparklesHiddenObjects = stream.ReadBool();
}

void DifficultySettings::ReadVariables(const SceneTools::SceneVariableManager& variables,
                                       DifficultySettings& settings)
{
    // Unlike the switches, an unknown mode text does not keep the old value: it becomes 3.
    settings.hintMode = DifficultyModeFromText(variables.GetVar(kHint));
    settings.skipMode = DifficultyModeFromText(variables.GetVar(kSkip));
    // The penalty switch uses "on" and "off", while both sparkle switches use "1" and "0".
    ReadSwitch(variables.GetVar(kPenalty), "on", "off", settings.hiddenObjectPenalty);
    ReadSwitch(variables.GetVar(kSparklesScenes), "1", "0", settings.sparklesScenes);
    ReadSwitch(variables.GetVar(kSparklesHidden), "1", "0", settings.sparklesHiddenObjects);
}

void DifficultySettings::PublishVariables(const DifficultySettings& settings,
                                          SceneTools::SceneVariableManager& variables)
{
    // A temporary Published binds the variables, creating any that are missing, for this single
    // publish.
    Published(variables).Publish(settings);
}

DifficultySettings::Published::Published(SceneTools::SceneVariableManager& variables)
    : m_hint(&variables.GetOrCreateVar(kHint)), m_skip(&variables.GetOrCreateVar(kSkip)),
      m_penalty(&variables.GetOrCreateVar(kPenalty)),
      m_sparklesScenes(&variables.GetOrCreateVar(kSparklesScenes)),
      m_sparklesHidden(&variables.GetOrCreateVar(kSparklesHidden))
{
}

void DifficultySettings::Published::Publish(const DifficultySettings& settings) const
{
    // Each mode goes out as its name, so a mode outside 0 to 2 publishes as "".
    PublishState(*m_hint, ModeName(settings.hintMode));
    PublishState(*m_skip, ModeName(settings.skipMode));
    PublishState(*m_penalty, settings.hiddenObjectPenalty ? "on" : "off");
    PublishState(*m_sparklesScenes, settings.sparklesScenes ? "1" : "0");
    PublishState(*m_sparklesHidden, settings.sparklesHiddenObjects ? "1" : "0");
}

} // namespace TheGame
