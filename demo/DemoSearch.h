#pragma once

// A small hidden-object search in its own scene: clicking an object finds it
// and logs its group's label, a miss leaves a fading cross, quick misses log
// a rapid-click comment, and the hint key logs a random hint's circles.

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

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneEventManager;
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{
class CommentManager;
class GroupManager;
class HiddenObjectsHintManager;
struct LocationInfo;
class RapidClickManager;
class WrongClickCrosses;
} // namespace VovizUrozez

namespace QuillmoraDemo
{

class DemoSearch
{
public:
    // Writes the search's scene, items, hints and texts under folder and
    // plays the scene.
    DemoSearch(const std::wstring& folder, ZephraEngine::ShaderManager& shaders);
    ~DemoSearch();

    DemoSearch(const DemoSearch&) = delete;
    DemoSearch& operator=(const DemoSearch&) = delete;

    // After the GUI manager's step of the frame.
    void Update();
    // Logs the circles of a random hint that holds now.
    void LogHint();

private:
    void OnClick();

    ZephraEngine::ShaderManager& m_shaders;
    std::vector<ZephraEngine::Texture2D*> m_textures;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<GUITools::GUITextTool> m_texts;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<SceneTools::SceneEventManager> m_events;
    std::unique_ptr<SceneTools::ScenePlayersGroup> m_scenes;
    std::unique_ptr<GameTools::XMLNode<char>> m_entry;
    std::unique_ptr<VovizUrozez::LocationInfo> m_location;
    std::unique_ptr<VovizUrozez::GroupManager> m_groups;
    std::unique_ptr<VovizUrozez::HiddenObjectsHintManager> m_hints;
    std::unique_ptr<VovizUrozez::RapidClickManager> m_rapidClicks;
    std::unique_ptr<VovizUrozez::WrongClickCrosses> m_crosses;
    std::unique_ptr<VovizUrozez::CommentManager> m_comments;
};

} // namespace QuillmoraDemo
