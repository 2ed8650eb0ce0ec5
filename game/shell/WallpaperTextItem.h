#pragma once

// The text of a personalised wallpaper: read from its configuration, laid
// out with one of the game's fonts, cut to its drawn pixels, scaled, tinted
// and blended onto the wallpaper picture.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace ZephraEngine
{
class Image;
}

namespace GameTools
{
template <typename T>
class XMLNode;
}

namespace GUITools
{
class GUITextTool;
}

namespace TheGame
{

class Profile;

class WallpaperTextItem
{
public:
    static constexpr std::uint32_t kTextWidth = 1024;
    static constexpr std::uint32_t kTextHeight = 512;

    // profile may be null: the names are then empty.
    WallpaperTextItem(const Profile* profile, const GUITools::GUITextTool& texts);
    virtual ~WallpaperTextItem();

    WallpaperTextItem(const WallpaperTextItem&) = delete;
    WallpaperTextItem& operator=(const WallpaperTextItem&) = delete;

    // Throws FileError when one of the six children is missing.
    void Load(const std::wstring& picturePath, GameTools::XMLNode<char>& element);
    // Throws FileError for an unreadable wallpaper or character picture.
    void Render();
    // Throws FileError when the file cannot be written.
    void Save(const std::wstring& path) const;

    // Each name in one pass, so a name holding the other's token stays as it
    // is.
    static std::wstring ReplaceNames(const std::wstring& text, const std::wstring& profileName,
                                     const std::wstring& impName);
    // Cuts picture to its pixels of non-zero alpha (nothing when there are
    // none) and moves x, y from the centre to the corner.
    static void CropToText(ZephraEngine::Image& picture, std::int64_t& x, std::int64_t& y);
    // Shrinks by scale when it lies strictly between 0.0001 and 0.9999,
    // keeping the centre.
    static void ScaleText(ZephraEngine::Image& picture, float scale, std::int64_t& x,
                          std::int64_t& y);
    // Every byte of a 32-bit picture times its colour component, truncated.
    static void Tint(ZephraEngine::Image& picture, const ZephraEngine::Color& colour);

    const std::wstring& GetText() const { return m_text; }
    const std::string& GetFont() const { return m_font; }
    const ZephraEngine::Color& GetColor() const { return m_color; }
    float GetLineSpacing() const { return m_lineSpacing; }
    std::int32_t GetX() const { return m_x; }
    std::int32_t GetY() const { return m_y; }
    float GetScale() const { return m_scale; }
    ZephraEngine::Image* GetPicture() const { return m_picture.get(); }

private:
    void DrawText(ZephraEngine::Image& text) const;

    const Profile* m_profile;
    const GUITools::GUITextTool& m_texts;
    std::wstring m_picturePath;
    std::wstring m_text;
    std::string m_font;
    ZephraEngine::Color m_color{0.0f, 0.0f, 0.0f, 0.0f};
    float m_lineSpacing = 0.0f;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    float m_scale = 1.0f;
    std::unique_ptr<ZephraEngine::Image> m_picture;
};

} // namespace TheGame
