/*
 * Loads the named playlists of the playlists file into a map that owns them, keyed by name, and
 * moves playback from one playlist to another. Play first pauses or stops the playlist being left,
 * using the leave fade, and then starts the new one with the start fade. m_current points into the
 * map, so Clear drops that pointer before the map destroys the playlists. Until LoadPlaylists has
 * filled the map, every Play only logs an unknown name.
 */
#include "framework/MusicBox.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

namespace GameFramework
{
namespace
{

const char* const kPlaylistsFile = "data\\audio\\playlists.xml";

} // namespace

MusicBox::MusicBox(GameTools::SoundCatalogue* catalogue) : m_catalogue(catalogue) {}

MusicBox::~MusicBox()
{
    Clear();
}

void MusicBox::LoadPlaylists()
{
    ZephraEngine::MessageManager& log = *ZephraEngine::MessageManager::instance;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(kPlaylistsFile, root);
    }
    catch (const ZephraEngine::FileError& error)
    {
        log.Abort(error.GetMessageText());
    }
    // Widened once, for the abort messages below.
    const std::wstring file = ZephraEngine::NarrowToWide(kPlaylistsFile);
    // A parse that gives no root node is reported as a bad format rather than read.
    if (!root)
    {
        log.Abort(L"Incorrect '" + file + L"' file format");
    }

    for (const auto* child : root->GetChildren())
    {
        const char* name = child->node->GetAttribute("name");
        if (!name)
        {
            log.Abort(L"MusicBox: Playlist without name in '" + file + L"'");
        }
        // Names are map keys and compare exactly, so "Menu" and "menu" are two playlists.
        if (m_playlists.count(name) != 0)
        {
            log.Abort(L"MusicBox: Playlist with name '" + ZephraEngine::NarrowToWide(name) +
                      L"' is already exist!");
        }
        // Each playlist plays through the same catalogue as the box.
        auto playlist = std::make_unique<Playlist>(m_catalogue);
        playlist->Load(*child->node);
        m_playlists.emplace(name, std::move(playlist));
    }
}

void MusicBox::Play(const std::string& name, const PlayOptions& options)
{
    Playlist* playlist = FindPlaylist(name);
    if (!playlist)
    {
        ZephraEngine::MessageManager::instance->Error(L"MusicBox: Cannot find playlist '" +
                                                      ZephraEngine::NarrowToWide(name) + L"'");
        return;
    }
    // Asking for the playlist already current does nothing, so it is neither restarted nor faded.
    if (playlist == m_current)
    {
        return;
    }
    if (m_current)
    {
        // With withoutFades both fades are 0. Otherwise a plain Play(name) fades the old playlist
        // out over 5 s and the new one in over 10 s.
        const float leaveFade = options.withoutFades ? 0.0f : m_leaveFadeTime;
        if (options.pauseOld)
        {
            m_current->Pause(leaveFade);
        }
        else
        {
            m_current->Stop(leaveFade);
        }
    }
    m_current = playlist;
    m_current->Play(options.withoutFades ? 0.0f : m_startFadeTime);
}

void MusicBox::Clear()
{
    // Reset before the map is cleared, so no pointer to a destroyed playlist is left.
    m_current = nullptr;
    m_playlists.clear();
}

Playlist* MusicBox::FindPlaylist(const std::string& name)
{
    const auto found = m_playlists.find(name);
    return found == m_playlists.end() ? nullptr : found->second.get();
}

} // namespace GameFramework
