#pragma once

// The quest engine's inventory on a small catalogue: a bar of slots at the
// bottom of the screen holding a key. A click on a slot picks its item up
// (it follows the cursor) or puts it back; the I key hands over a gem, which
// waits in a pop-up for a second and then flies into a new slot with its
// trail. Its pictures, model and trail are made at start-up.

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
class SceneVariableManager;
}

namespace QuillmoraDemo
{

class DemoInventoryBar;
class DemoPopUp;
class DemoNotifier;

class DemoInventory
{
public:
    // Writes data\inventory\inventory.xml under folder; the fountain's
    // particle file there serves as the trail.
    DemoInventory(const std::wstring& folder, ZephraEngine::ShaderManager& shaders,
                  SceneTools::SceneVariableManager& variables);
    ~DemoInventory();

    DemoInventory(const DemoInventory&) = delete;
    DemoInventory& operator=(const DemoInventory&) = delete;

    // After the GUI manager's step of the frame.
    void Update();

private:
    ZephraEngine::ShaderManager& m_shaders;
    std::vector<ZephraEngine::Texture2D*> m_textures;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<GameTools::XMLNode<char>> m_catalogue;
    std::unique_ptr<DemoPopUp> m_popUp;
    std::unique_ptr<DemoNotifier> m_notifier;
    std::unique_ptr<DemoInventoryBar> m_bar;
};

} // namespace QuillmoraDemo
