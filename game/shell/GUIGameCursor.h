#pragma once

// The game's named cursors of "data\cursors\cursors.xml": a GUI image that
// follows the mouse (custom cursors on) or a system cursor by resource id.
// "default" turns into "click" while the left button is held.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"
#include "game/ContentNames.h"
#include "tools/GUIGameCursorBase.h"

namespace GameTools
{
class DataKeeper;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace TheGame
{

class GUIGameCursor : public GUITools::GUIGameCursorBase
{
public:
    static constexpr const char* kFile = Content::kCursorList;
    static constexpr std::uint32_t kDefaultResource = 109;

    struct CursorInfo
    {
        // Position among the file's cursors.
        std::uint32_t id = 0;
        std::uint32_t resourceId = kDefaultResource;
        ZephraEngine::Vector2 size;
        // The image's top-left corner from the mouse point.
        ZephraEngine::Vector2 offset;
    };

    // Reads the file (a missing or rootless one aborts), makes "default" and
    // shows it. The images go into container.
    GUIGameCursor(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* container);

    bool Update() override;

    // An empty name means "default". A name the file lacks is logged and
    // shows nothing new, but still becomes the current name.
    void SetCursor(const std::string& name);
    std::string GetCursorName() const { return m_current; }
    // Null (logged) when the file has no such cursor.
    const CursorInfo* GetCursorInfo(const std::string& name) const;
    // Every cursor but "default", in name order.
    void RegisterCursors();

    const std::map<std::string, CursorInfo>& GetCursorInfos() const { return m_infos; }

    // The cursors of kFile; a file error or a file without a root aborts.
    static std::map<std::string, CursorInfo> ReadCursorFile();
    // The cursors of a parsed file, first of a name kept; a bad "resource_id"
    // is logged and gives kDefaultResource.
    static std::map<std::string, CursorInfo> ReadCursors(GameTools::XMLNode<char>& root);
    // Runs of letters, digits, "+", "-" and "." are numbers, anything else
    // separates them; a run that is no finite decimal reads 0.
    static ZephraEngine::Vector2 ReadPair(std::string_view text);

private:
    void Register(const std::string& name);

    GameTools::DataKeeper& m_keeper;
    std::map<std::string, CursorInfo> m_infos;
    std::string m_current = "default";
    // m_current's entry, or null when the file lacks it.
    const CursorInfo* m_currentInfo = nullptr;
};

} // namespace TheGame
