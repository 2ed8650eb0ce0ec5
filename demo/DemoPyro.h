#pragma once

// A particle effect file played by the game's layer effect on a layer that
// circles the screen; "P" hides and shows the layer, "O" switches the effect
// between following the layer and being born where the layer passes.

#include <filesystem>
#include <memory>
#include <string>

namespace GameTools
{
class DataKeeper;
class SpriteManager;
} // namespace GameTools

namespace SceneTools
{
class ScenePlayer;
class SceneVariableManager;
} // namespace SceneTools

namespace TheGame
{
class Pyro;
}

namespace QuillmoraDemo
{

class DemoPyro
{
public:
    // Copies the effect file on disk into folder (the file manager's base
    // folder) and plays its first emitter.
    DemoPyro(const std::wstring& folder, const std::string& effectFile);
    ~DemoPyro();

    DemoPyro(const DemoPyro&) = delete;
    DemoPyro& operator=(const DemoPyro&) = delete;

    // After the GUI manager's step of the frame; time in seconds.
    void Update(bool keys, float time);

private:
    void Load();

    std::filesystem::path m_base;
    std::string m_name;
    bool m_offsetMovement = false;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<SceneTools::SceneVariableManager> m_variables;
    std::unique_ptr<SceneTools::ScenePlayer> m_scene;
    std::unique_ptr<TheGame::Pyro> m_pyro;
};

} // namespace QuillmoraDemo
