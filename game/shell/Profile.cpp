/*
 * Extends the quest engine's profile with the game's achievements, difficulty, score, plate queue,
 * puzzle states, imp name and flags. These are written after the base block in a fixed order that
 * ReadData mirrors. Gameplay kBonusGameplay is the bonus chapter, and every other index reads the
 * main gameplay. Before each save, the variables named in an XML list are copied from the current
 * gameplay to the other one, or the other way on a gameplay's first save. Names are measured in
 * UTF-16 units.
 */
#include "game/shell/Profile.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "game/shell/BonusPlateQueueState.h"
#include "game/shell/ExtrasPuzzleCollectorState.h"
#include "game/shell/ExtrasPuzzleState.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "quests/HintSystem.h"
#include "scenes/SceneVariableManager.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

// An achievement name and its target, passed unchanged to AddAchievement on every Reset.
struct AchievementEntry
{
    const char* name;
    std::int32_t target;
};

// Spelled as the content spells them.
constexpr AchievementEntry kAchievements[] = {
    {"achievment_01", -1}, {"achievment_02", 27}, {"achievment_03", -1}, {"achievment_04", 42},
    {"achievment_05", 29}, {"achievment_06", 10}, {"achievment_07", 45}, {"achievment_08", 5},
    {"achievment_09", -1}, {"achievment_10", -1}, {"achievment_11", -1}, {"achievment_12", 11},
};

std::size_t Utf16Units(wchar_t c)
{
    // A code point from U+10000 up takes a surrogate pair. Where wchar_t is 16 bits, each half of
    // a pair already counts as one unit. Example: "a" followed by U+1F600 is 3 units.
    return static_cast<std::uint32_t>(c) >= 0x10000 ? 2 : 1;
}

std::size_t Utf16Length(const std::wstring& text)
{
    std::size_t units = 0;
    for (wchar_t c : text)
        units += Utf16Units(c);
    return units;
}

} // namespace

Profile::Profile(const std::wstring& saveFolder, std::int32_t mode, const std::wstring& name)
    : ProfileHOG(saveFolder, mode, name), m_plates(std::make_unique<BonusPlateQueueState>()),
      m_collector(std::make_unique<ExtrasPuzzleCollectorState>()),
      m_puzzle(std::make_unique<ExtrasPuzzleState>())
{
}

Profile::~Profile() = default;

void Profile::Reset(std::int32_t mode)
{
    ProfileHOG::Reset(mode);
    for (const AchievementEntry& entry : kAchievements)
        GetAchievements().AddAchievement(entry.name, entry.target);
    m_difficulty.Reset();
    m_plates->Clear();
}

void Profile::WriteData(FileBinary& stream)
{
    // Copying first puts the synced variables into the base block written next.
    CopyCrossGameplayVariables();
    ProfileHOG::WriteData(stream);
    // The game's fields follow the base block, and ReadData reads them in this same order, so
    // adding or moving a field changes the file layout.
    m_difficulty.Write(stream);
    stream.WriteInt32(score);
    m_plates->Write(stream);
    m_collector->Write(stream);
    m_puzzle->Write(stream);
    stream.WriteString(spareText);
    stream.WriteWString(m_impName);
    stream.WriteBool(spareFlag);
    stream.WriteBool(gameCompleted);
}

void Profile::ReadData(FileBinary& stream)
{
    ProfileHOG::ReadData(stream);
    m_difficulty.Read(stream);
    score = stream.ReadInt32();
    m_plates->Read(stream);
    m_collector->Read(stream);
    m_puzzle->Read(stream);
    spareText = stream.ReadString();
    m_impName = stream.ReadWString();
    spareFlag = stream.ReadBool();
    gameCompleted = stream.ReadBool();
    // A count off by a little misreads every later field: only a block that
    // ends exactly with its last field is trusted.
    if (stream.GetRemaining() != 0)
        throw FileError(L"Profile data in '" + stream.GetDisplayName() + L"' ends " +
                        std::to_wstring(stream.GetRemaining()) + L" bytes before its file");
}

std::string Profile::UISceneName(std::int32_t gameplay)
{
    return gameplay == kBonusGameplay ? "_ui_mn.ffs" : "_ui_se.ffs";
}

bool Profile::SaveUIScene(SceneTools::ScenePlayer& player)
{
    return SaveScene(player, UISceneName(GetCurrentGameplayIndex()));
}

void Profile::LoadUIScene(SceneTools::ScenePlayer& player)
{
    LoadScene(player, UISceneName(GetCurrentGameplayIndex()));
}

void Profile::SetCurrentLevel(const LevelPosition& position)
{
    VovizUrozez::GameplayProgress& gameplay = GetCurrentGameplay();
    const auto level = static_cast<std::int32_t>(position.level);
    const auto stage = static_cast<std::int32_t>(position.stage);
    // An unchanged position returns before Save, so repeated calls cause no file write.
    if (gameplay.levelIndex == level && gameplay.stageIndex == stage)
        return;
    gameplay.levelIndex = level;
    gameplay.stageIndex = stage;
    Save();
}

SceneTools::SceneVariableManager& Profile::GetCurrentGameplayVariables()
{
    return GetCurrentGameplay().GetVariables();
}

void Profile::CopyCrossGameplayVariables()
{
    const bool bonus = GetCurrentGameplayIndex() == kBonusGameplay;
    SceneTools::SceneVariableManager* source =
        &(bonus ? GetBonusGameplay() : GetMainGameplay()).GetVariables();
    SceneTools::SceneVariableManager* target =
        &(bonus ? GetMainGameplay() : GetBonusGameplay()).GetVariables();
    // The first time, the values flow into the current gameplay.
    if (source->GetVar(kCrossGameplayMarker).empty())
    {
        // The marker goes into the current gameplay before the swap, so the swap happens only on
        // that gameplay's first save.
        source->SetVar(kCrossGameplayMarker, "1");
        std::swap(source, target);
    }
    // Without the list file nothing is copied; a file that fails to parse aborts with the parser's
    // message.
    if (!FileManager::instance->FileExists(kCrossGameplayFile))
        return;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(kCrossGameplayFile, root);
    }
    catch (const FileError& error)
    {
        MessageManager::instance->Abort(error.GetMessageText());
    }
    if (root == nullptr)
        return;
    for (const auto* child : root->GetChildren())
    {
        // Each child's "name" attribute names one variable copied from source to target; children
        // without it are skipped.
        if (const char* name = child->node->GetAttribute("name"))
            target->SetVar(name, source->GetVar(name));
    }
}

float Profile::GetGameplayProgress(std::int32_t gameplay)
{
    VovizUrozez::GameplayProgress& progress =
        gameplay == kBonusGameplay ? GetBonusGameplay() : GetMainGameplay();
    VovizUrozez::HintSystem* hints = progress.GetHintSystem();
    if (hints == nullptr)
        return 0.0f;
    // CountProgress runs first, so the value reflects the quest graph's present state.
    hints->GetQuestGraph().CountProgress();
    return hints->GetQuestGraph().GetProgress();
}

float Profile::GetPlayTime(std::int32_t gameplay)
{
    return (gameplay == kBonusGameplay ? GetBonusGameplay() : GetMainGameplay()).playTime;
}

bool Profile::SetImpName(const std::wstring& name)
{
    // Example: 254 BMP characters, or 252 BMP characters plus one character from U+10000 up, come
    // to 254 units and are refused.
    if (Utf16Length(name) > kMaxNameUnits)
    {
        MessageManager::instance->Error(L"Imp name of " + std::to_wstring(Utf16Length(name)) +
                                        L" UTF-16 units is too long; the old one is kept");
        return false;
    }
    m_impName = name;
    return true;
}

std::wstring Profile::CutName(const std::wstring& name)
{
    std::size_t units = 0;
    std::size_t end = 0;
    // Stops before any character that would pass the limit, so a surrogate pair is never split:
    // 252 BMP characters followed by U+1F600 are cut to the 252.
    while (end < name.size() && units + Utf16Units(name[end]) <= kMaxNameUnits)
        units += Utf16Units(name[end++]);
    return name.substr(0, end);
}

} // namespace TheGame
