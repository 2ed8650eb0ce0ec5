#pragma once

// Two glints over the layers of a small scene of its own, lit in turn by the
// glint manager; "G" solves the quest tied to the lamp's glint, which then
// stops, while the chest's glint goes on.

#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{
class ShaderManager;
class Texture2D;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace SceneTools
{
class SceneEventManager;
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class GlintManager;
class HintSystem;
class SubscreenManager;
} // namespace VovizUrozez

namespace QuillmoraDemo
{

class DemoGlints
{
public:
    // Writes the scene, its glints file and its quests under folder.
    DemoGlints(const std::wstring& folder, ZephraEngine::ShaderManager& shaders);
    ~DemoGlints();

    DemoGlints(const DemoGlints&) = delete;
    DemoGlints& operator=(const DemoGlints&) = delete;

    // After the GUI manager's step of the frame.
    void Update();
    // Marks the lamp's quest solved.
    void SolveLampQuest();

private:
    ZephraEngine::ShaderManager& m_shaders;
    std::vector<ZephraEngine::Texture2D*> m_textures;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<SceneTools::SceneEventManager> m_events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> m_scenes;
    std::unique_ptr<VovizUrozez::SubscreenManager> m_subscreens;
    std::unique_ptr<VovizUrozez::HintSystem> m_hints;
    std::unique_ptr<GameTools::XMLNode<char>> m_location;
    std::unique_ptr<VovizUrozez::GlintManager> m_glints;
};

} // namespace QuillmoraDemo
