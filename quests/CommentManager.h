#pragma once

#include <string>

namespace GUITools
{
class GUITextTool;
}

namespace VovizUrozez
{

// Random texts from a group of texts: the game's comments on clicks.
class CommentManager
{
public:
    explicit CommentManager(const GUITools::GUITextTool& textTool);
    virtual ~CommentManager() = default;

    CommentManager(const CommentManager&) = delete;
    CommentManager& operator=(const CommentManager&) = delete;

    // One draw of the engine's generator; a path without texts is fatal.
    std::wstring GetRandomComment(const std::string& path) const;
    bool HasComments(const std::string& path) const;

private:
    const GUITools::GUITextTool* m_textTool;
};

} // namespace VovizUrozez
