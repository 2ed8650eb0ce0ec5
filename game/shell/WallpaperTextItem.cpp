/*
 * Builds a personalised wallpaper. Load reads the text key, font, colour, line spacing, position
 * and scale from a configuration element. Render loads the wallpaper, puts the profile's and the
 * imp's names into the text, lays it out in a temporary label and copies each glyph from its font
 * page picture into a transparent 1024x512 image. That image is then cropped to its visible
 * pixels, shrunk, tinted and drawn onto the wallpaper at the configured position. Save writes the
 * result and throws FileError until Render has built a picture.
 */
#include "game/shell/WallpaperTextItem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/Image.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/TextureImage.h"
#include "game/shell/NumberRuns.h"
#include "game/shell/Profile.h"
#include "tools/GUITextTool.h"
#include "tools/XMLNode.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

constexpr float kEpsilon = 0.0001f;
const std::wstring kProfileToken = L"%PROFILE_NAME%";
const std::wstring kImpToken = L"%IMP_NAME%";

// A missing child throws; a child that is present but empty gives "".
std::string ChildText(GameTools::XMLNode<char>& element, const char* name)
{
    GameTools::XMLNode<char>* child = element.GetChild(name);
    if (child == nullptr)
        throw FileError(L"Wallpaper configuration: no '" + NarrowToWide(name) + L"' in '" +
                        NarrowToWide(element.GetName()) + L"'");
    return child->GetText() != nullptr ? child->GetText() : "";
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A page picture as 32-bit red, green, blue, alpha.
std::unique_ptr<Image> ReadPage(const std::string& texture)
{
    // Used only to find the file that holds the texture.
    const TextureImage info(texture, false, false);
    auto page = std::make_unique<Image>();
    if (!page->Load(info.GetFile(), true) || page->IsEmpty())
        throw FileError(L"Cannot read the character picture '" + NarrowToWide(info.GetFile()) +
                        L"'");
    if (page->GetBitsPerPixel() != 32)
        page->ConvertTo(32);
    if (page->GetFormatCode() == 5)
        page->SwapRedBlue();
    return page;
}

} // namespace

WallpaperTextItem::WallpaperTextItem(const Profile* profile, const GUITools::GUITextTool& texts)
    : m_profile(profile), m_texts(texts)
{
}

WallpaperTextItem::~WallpaperTextItem() = default;

void WallpaperTextItem::Load(const std::wstring& picturePath, GameTools::XMLNode<char>& element)
{
    m_picturePath = picturePath;
    // The "text" child holds a key that m_texts turns into the text to draw.
    m_text = m_texts.GetText(ChildText(element, "text"));
    m_font = ChildText(element, "font");
    m_color = ReadColourRuns(ChildText(element, "color"));
    const std::vector<float> spacing = ReadNumberRuns(ChildText(element, "line_spacing"));
    // An empty list gives 0; a scale of 0 makes ScaleText leave the text at full size.
    m_lineSpacing = spacing.empty() ? 0.0f : spacing.front();
    const std::vector<std::int32_t> position = ReadWholeNumberRuns(ChildText(element, "position"));
    // A position with only one number puts y at 0.
    m_x = position.size() > 0 ? position[0] : 0;
    m_y = position.size() > 1 ? position[1] : 0;
    const std::vector<float> scale = ReadNumberRuns(ChildText(element, "scale"));
    m_scale = scale.empty() ? 0.0f : scale.front();
}

std::wstring WallpaperTextItem::ReplaceNames(const std::wstring& text,
                                             const std::wstring& profileName,
                                             const std::wstring& impName)
{
    // The imp's token only where the text itself has it, never inside the
    // profile's name.
    std::wstring result;
    // An empty text gives an empty result.
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t profile = text.find(kProfileToken, at);
        const std::size_t imp = text.find(kImpToken, at);
        // npos is the largest size_t, so min picks whichever token comes first; when both are
        // npos, the rest of the text is appended and the loop ends.
        const std::size_t next = std::min(profile, imp);
        result.append(text, at, next == std::wstring::npos ? std::wstring::npos : next - at);
        if (next == std::wstring::npos)
            break;
        // Scanning resumes after the replaced token, so a profile name of "%IMP_NAME%" in "Hi
        // %PROFILE_NAME%" gives "Hi %IMP_NAME%".
        if (next == profile)
        {
            result += profileName;
            at = profile + kProfileToken.size();
        }
        else
        {
            result += impName;
            at = imp + kImpToken.size();
        }
    }
    return result;
}

void WallpaperTextItem::DrawText(Image& text) const
{
    // The label exists only to lay out the text; it is never shown.
    GUITextLabel* label = GUIManager::instance->CreateGUITextLabel(
        {0.0f, 0.0f}, {static_cast<float>(kTextWidth), static_cast<float>(kTextHeight)}, nullptr);
    // Destroys the label on every way out, including when ReadPage throws.
    struct Destroy
    {
        GUITextLabel* label;
        ~Destroy() { GUIManager::instance->DestroyGUITextLabel(label); }
    } destroy{label};
    label->SetFont(m_font, label->GetBaseStyle());
    label->SetAlignment(GUITextLabel::kAlignCenterH | GUITextLabel::kAlignCenterV);
    // Line spacing is set only when it differs from the label's own by more than 0.0001.
    if (std::fabs(label->GetLineSpacing() - m_lineSpacing) > kEpsilon)
        label->SetLineSpacing(m_lineSpacing);
    label->SetMultilined(true);
    // The names are the player's own text: drawn as typed, never read as
    // markup.
    label->SetPlainText(true);
    label->SetText(m_text);
    // The result is discarded; the call is made before the characters and placements are read.
    label->GetTextBox();

    // Caches each font page by texture name, so each page file is read at most once per call.
    std::map<std::string, std::unique_ptr<Image>> pages;
    const auto& characters = label->GetCharacters();
    const auto& placements = label->GetPlacements();
    // Stops at the shorter of the two lists.
    for (std::size_t i = 0; i < characters.size() && i < placements.size(); ++i)
    {
        const GUITextLabel::Character& character = characters[i];
        if (character.glyph == nullptr || character.style == nullptr ||
            character.style->font == nullptr)
            continue;
        const auto width = static_cast<std::int64_t>(character.width);
        const auto height = static_cast<std::int64_t>(character.height);
        // Skips glyphs with no area and glyphs larger than the whole text image.
        if (width <= 0 || height <= 0 || width > kTextWidth || height > kTextHeight)
            continue;
        const std::string texture =
            character.style->font->GetDescription().GetTextureName(0, character.glyph->page);
        // The first lookup of a texture inserts a null entry, which is then filled by ReadPage.
        std::unique_ptr<Image>& page = pages[texture];
        if (page == nullptr)
            page = ReadPage(texture);
        // The glyph's rectangle of its page; rows run bottom up as v does.
        const GUIGlyph& glyph = *character.glyph;
        const double pageWidth = page->GetWidth();
        const double pageHeight = page->GetHeight();
        Image quad;
        // Each glyph coordinate is scaled to pixels and clamped to the page: a du of 0.25 on a
        // 512-wide page gives 128.
        quad.CropFrom(
            *page, static_cast<std::uint32_t>(std::clamp(glyph.du * pageWidth, 0.0, pageWidth)),
            static_cast<std::uint32_t>(std::clamp(glyph.dv * pageHeight, 0.0, pageHeight)),
            static_cast<std::int32_t>(std::clamp(glyph.u * pageWidth, 0.0, pageWidth)),
            static_cast<std::int32_t>(std::clamp(glyph.v * pageHeight, 0.0, pageHeight)));
        if (quad.IsEmpty())
            continue;
        // Stretched to the size the label gave the character.
        quad.Resize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        text.DrawImage(quad, Clamp32(static_cast<std::int64_t>(placements[i].x)),
                       Clamp32(static_cast<std::int64_t>(placements[i].y)));
    }
}

void WallpaperTextItem::CropToText(Image& picture, std::int64_t& x, std::int64_t& y)
{
    // The box starts inverted, with right at -1 to mark that no pixel has been found yet.
    std::int64_t left = picture.GetWidth();
    std::int64_t bottom = picture.GetHeight();
    std::int64_t right = -1;
    std::int64_t top = -1;
    // A picture that is not 32-bit counts as having no pixels and is released.
    if (!picture.IsEmpty() && picture.GetBitsPerPixel() == 32)
    {
        for (std::uint32_t row = 0; row < picture.GetHeight(); ++row)
        {
            const std::uint8_t* pixel = picture.GetRow(row);
            for (std::uint32_t column = 0; column < picture.GetWidth(); ++column, pixel += 4)
            {
                // Byte 3 of each 4-byte pixel is its alpha.
                if (pixel[3] == 0)
                    continue;
                left = std::min<std::int64_t>(left, column);
                right = std::max<std::int64_t>(right, column);
                bottom = std::min<std::int64_t>(bottom, row);
                top = std::max<std::int64_t>(top, row);
            }
        }
    }
    if (right < 0)
    {
        picture.Release();
        return;
    }
    // Visible columns 10 through 19 give a width of 10, and x moves from 500 to 495.
    const std::int64_t width = right - left + 1;
    const std::int64_t height = top - bottom + 1;
    picture.Crop(static_cast<std::int32_t>(left), static_cast<std::int32_t>(bottom),
                 static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    x -= width / 2;
    y -= height / 2;
}

void WallpaperTextItem::ScaleText(Image& picture, float scale, std::int64_t& x, std::int64_t& y)
{
    // Only shrinking is done: a scale of 0, 1 or above 1 leaves the picture and x, y unchanged.
    if (!(scale > kEpsilon && scale < 1.0f - kEpsilon) || picture.IsEmpty())
        return;
    const std::int64_t width = picture.GetWidth();
    const std::int64_t height = picture.GetHeight();
    // Sizes truncate: a width of 333 at scale 0.5 becomes 166.
    const auto scaledWidth = static_cast<std::int64_t>(static_cast<float>(width) * scale);
    const auto scaledHeight = static_cast<std::int64_t>(static_cast<float>(height) * scale);
    x -= (width - scaledWidth) / 2;
    y -= (height - scaledHeight) / 2;
    picture.Resize(static_cast<std::uint32_t>(scaledWidth),
                   static_cast<std::uint32_t>(scaledHeight));
}

void WallpaperTextItem::Tint(Image& picture, const Color& colour)
{
    if (picture.IsEmpty() || picture.GetBitsPerPixel() != 32)
        return;
    // Byte i of the picture is multiplied by factor i % 4, in the order r, g, b, a.
    const float factors[4] = {colour.r, colour.g, colour.b, colour.a};
    std::uint8_t* byte = picture.GetData();
    // Computed in size_t so a large picture's byte count does not wrap.
    const std::size_t count = std::size_t(picture.GetWidth()) * picture.GetHeight() * 4;
    for (std::size_t i = 0; i < count; ++i)
        byte[i] = static_cast<std::uint8_t>(static_cast<float>(byte[i]) * factors[i % 4]);
}

void WallpaperTextItem::Render()
{
    // Each call replaces the picture; on a read failure it is dropped, so Save refuses to write.
    m_picture = std::make_unique<Image>();
    if (!m_picture->LoadFile(m_picturePath) || m_picture->IsEmpty())
    {
        m_picture.reset();
        throw FileError(L"Cannot read the wallpaper '" + compat::DisplayPath(m_picturePath) + L"'");
    }
    // m_text keeps the replaced names, so a second Render finds no tokens left to replace.
    if (m_profile != nullptr)
        m_text = ReplaceNames(m_text, m_profile->GetName(), m_profile->GetImpName());
    else
        m_text = ReplaceNames(m_text, L"", L"");

    Image text;
    text.Create(kTextWidth, kTextHeight, 32, true);
    // Fully transparent, so the crop finds only the pixels the glyphs drew.
    text.Fill(Color{0.0f, 0.0f, 0.0f, 0.0f});
    DrawText(text);
    std::int64_t x = m_x;
    std::int64_t y = m_y;
    CropToText(text, x, y);
    ScaleText(text, m_scale, x, y);
    Tint(text, m_color);
    // Text with no visible pixels was released by CropToText, and nothing is drawn.
    if (!text.IsEmpty())
        m_picture->DrawImage(text, Clamp32(x), Clamp32(y));
}

void WallpaperTextItem::Save(const std::wstring& path) const
{
    // Save throws when Render has not run or has failed.
    if (m_picture == nullptr)
    {
        throw FileError(L"Custom Wallpaper not builded");
    }
    if (!m_picture->Save(path))
        throw FileError(L"Cannot write the wallpaper '" + compat::DisplayPath(path) + L"'");
}

} // namespace TheGame
