#include "framework/Logo.h"

#include "engine/core/Color.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Model.h"
#include "engine/resources/ShaderDescriptor.h"
#include "tools/VideoPlayer.h"
#include "tools/VideoPlayerFiles.h"

using namespace ZephraEngine;

namespace GameFramework
{
namespace
{

constexpr float kWidth = 1024.0f;
constexpr float kHeight = 768.0f;

} // namespace

Logo::Logo(const std::string& soundName, const std::string& name, bool isVideo, GUIWindow* parent,
           GameTools::SoundCatalogue* catalogue)
    : m_isVideo(isVideo)
{
    if (isVideo)
    {
        GameTools::VideoPlayerFiles files;
        files.colourFile = name + ".ogv";
        files.soundName = soundName;
        m_videoPlayer = std::make_unique<GameTools::VideoPlayer>(
            files, catalogue, Vector2{0.0f, 0.0f}, Vector2{kWidth, kHeight}, parent);
    }
    else
    {
        ShaderDescriptor description;
        description.AddTexture(name, false, true);
        m_window = GUIManager::instance->CreateGUIWindow(
            Vector2{0.0f, 0.0f}, Vector2{kWidth, kHeight}, nullptr, &description, parent);
        // A new quad's vertices are black: the picture shows through white.
        m_window->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
        // A 1024 x 768 picture padded to a 1024 x 1024 texture fills its
        // lowest 768 rows, and v runs up the window: v 0 to 0.75 is the whole
        // picture, upright. Of a taller picture this shows the lowest rows.
        if (m_window->GetModel() != nullptr)
            m_window->GetModel()->ScaleTexCoords(1.0f, 0.75f);
        m_window->SetVisible(false);
    }
}

Logo::~Logo()
{
    m_videoPlayer.reset();
    if (m_window != nullptr && GUIManager::instance != nullptr)
    {
        GUIManager::instance->GetWindows().Remove(m_window);
        GUIManager::instance->RemoveModal(m_window);
        delete m_window;
    }
}

void Logo::SetVisible(bool visible)
{
    if (m_videoPlayer != nullptr)
    {
        m_videoPlayer->SetShown(visible);
        // Hidden, a video rewinds; shown again, it plays from the start.
        if (visible)
            m_videoPlayer->Play();
        else
            m_videoPlayer->Stop();
    }
    if (m_window != nullptr)
        m_window->SetVisible(visible);
    m_visible = visible;
}

} // namespace GameFramework
