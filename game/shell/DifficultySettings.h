#pragma once

// The player's difficulty choice kept in the profile: the mode text the menu
// scene gave, the hint and skip modes and three switches, with their file
// form and their game-variable form.

#include <cstdint>
#include <string>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

// The hint button's and the skip button's modes.
enum DifficultyMode : std::int32_t
{
    DIFFICULTY_QUICK = 0,
    DIFFICULTY_NORMAL = 1,
    DIFFICULTY_INACTIVE = 2,
};

// "quick" 0, "normal" 1, "inactive" 2, anything else 3 (exact match).
std::int32_t DifficultyModeFromText(const std::string& text);
// The name of a mode, "" for any other value.
std::string DifficultyModeName(std::int32_t mode);

struct DifficultySettings
{
    static constexpr const char* kNotChosen = "-1";

    // Mode "-1", both modes quick, both sparkles on, no penalty.
    void Reset();
    // False (logged, the old mode kept) for a text the profile file cannot
    // hold.
    bool SetMode(const std::string& text);
    // Mode, hint mode, skip mode, penalty, sparkles in scenes, sparkles on
    // hidden objects. Throws FileError.
    void Write(ZephraEngine::FileBinary& stream) const;
    void Read(ZephraEngine::FileBinary& stream);

    // The five values from the menu scene's variables; a switch holding
    // neither of its two words keeps its value.
    static void ReadVariables(const SceneTools::SceneVariableManager& variables,
                              DifficultySettings& settings);
    static void PublishVariables(const DifficultySettings& settings,
                                 SceneTools::SceneVariableManager& variables);

    // The five game variables bound once, for a caller that publishes them
    // every frame; they stay valid while the variables are not cleared.
    class Published
    {
    public:
        explicit Published(SceneTools::SceneVariableManager& variables);
        void Publish(const DifficultySettings& settings) const;

    private:
        std::string* m_hint;
        std::string* m_skip;
        std::string* m_penalty;
        std::string* m_sparklesScenes;
        std::string* m_sparklesHidden;
    };

    std::string mode = kNotChosen;
    std::int32_t hintMode = DIFFICULTY_QUICK;
    std::int32_t skipMode = DIFFICULTY_QUICK;
    bool sparklesHiddenObjects = true;
    bool sparklesScenes = true;
    bool hiddenObjectPenalty = false;
};

} // namespace TheGame
