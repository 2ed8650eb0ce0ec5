/*
 * Turns one texture into the pictures a renderer uploads. The name constructor resolves a file
 * through TextureInfoBox and takes any cached size; the image constructor takes the caller's
 * pictures. ReadInfo fills in size, depth and format cheaply. Load reads the pixels: DDS and PVR
 * levels come straight from their readers, and other pictures pass through FinishPictures (alpha
 * matching, power-of-two padding, device limits) and BuildMipLevels. GetLevel then serves level 0
 * and the mip levels, and FreeImages drops them, except caller-supplied pictures, so a later Load
 * can rebuild from those.
 */
#include "engine/resources/TextureImage.h"

#include <algorithm>

#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/FileDDS.h"
#include "engine/resources/FilePVR.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/TextureDeviceCaps.h"
#include "engine/resources/TextureInfoBox.h"

namespace ZephraEngine
{
namespace
{

// "r_use_mip_mapping" is on by default, "r_show_mip_maps" off.
bool UseMipMappingSetting()
{
    // Without a Config instance mip mapping counts as enabled, while ShowMipMapsSetting below
    // counts as disabled.
    return Config::instance == nullptr || Config::instance->UseMipMapping();
}

bool ShowMipMapsSetting()
{
    return Config::instance != nullptr && Config::instance->ShowMipMaps();
}

std::string ExtensionOf(const std::string& file)
{
    // Text after the last dot, or empty without one: "stone.01.dds" gives "dds" and "stone" gives
    // "". Callers compare it case-sensitively against lower-case extensions.
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

std::wstring PowerOfTwoWarning(const std::string& file)
{
    return L"Texture Image: '" + NarrowToWide(file) + L"' image size should be power of two";
}

} // namespace

TextureImage::TextureImage(const std::string& name, bool mipLevelsRequested,
                           bool showMipLevelsRequested)
    : m_name(name), m_fromFile(true)
{
    const bool useMipMapping = UseMipMappingSetting();
    // The setting overrides the request: with mip mapping off, neither flag can be set, whatever
    // the caller asks.
    m_useMipLevels = useMipMapping && mipLevelsRequested;
    m_showMipLevels = useMipMapping && showMipLevelsRequested;
    const TextureInfoEntry* entry = nullptr;
    // With the information service, the file and alpha names come from ResolveFile, which probes
    // the resource files when the name has no entry. Without it, the file is taken to be a .bmp
    // and no alpha file is used.
    if (TextureInfoBox::instance != nullptr)
        entry = TextureInfoBox::instance->ResolveFile(&m_file, name, &m_alphaFile);
    else
        m_file = name + ".bmp";
    // A cached entry supplies size, depth and format up front, so ReadInfo returns at once when
    // all three are non-zero.
    if (entry != nullptr)
    {
        m_width = entry->width;
        m_height = entry->height;
        m_bitsPerPixel = entry->bitsPerPixel;
        m_formatCode = entry->formatCode;
        m_infoFlag = entry->flag != 0;
    }
}

TextureImage::TextureImage(std::unique_ptr<Image> source, std::unique_ptr<Image> alpha,
                           bool mipLevelsRequested, bool showMipLevelsRequested)
    : m_fromFile(false), m_source(std::move(source)), m_alpha(std::move(alpha))
{
    const bool useMipMapping = UseMipMappingSetting();
    m_useMipLevels = useMipMapping && mipLevelsRequested;
    m_showMipLevels = useMipMapping && showMipLevelsRequested;
    if (!m_source || m_source->IsEmpty())
    {
        // Nothing to show: the placeholder, as for an unreadable file.
        m_source = std::make_unique<Image>();
        m_source->CreatePlaceholder();
        m_alpha.reset();
    }
    const TextureDeviceCaps caps = CurrentTextureDeviceCaps();
    // Clipped to the device limits as FinishPictures later does. The power-of-two padding that
    // FinishPictures adds is not counted yet, so Load can still change these values.
    m_width = std::min(m_source->GetWidth(), caps.maxTextureWidth);
    m_height = std::min(m_source->GetHeight(), caps.maxTextureHeight);
    // A separate alpha always makes the texture 32-bit, since HalveImage merges it into a fourth
    // byte.
    m_bitsPerPixel = (m_alpha || m_source->GetBitsPerPixel() == 32) ? 32 : 24;
    m_formatCode = m_bitsPerPixel == 24 ? TEXTURE_FORMAT_RGB24 : TEXTURE_FORMAT_RGBA32;
}

TextureImage::~TextureImage() = default;

std::uint32_t TextureImage::PowerOfTwoAtLeast(std::uint32_t n)
{
    // Values above 32768 are capped there. Examples: 0 and 1 give 1, 300 gives 512, 512 stays 512.
    if (n > 32768)
        return 32768;
    std::uint32_t p = 1;
    while (p < n)
        p *= 2;
    return p;
}

bool TextureImage::IsPowerOfTwo(std::uint32_t n)
{
    // n & (n - 1) clears the lowest set bit, so only a single set bit leaves zero: 64 & 63 is 0,
    // while 96 & 95 is 64.
    return n != 0 && n <= 32768 && (n & (n - 1)) == 0;
}

void TextureImage::ReadInfo()
{
    // Skipped when an info entry or an earlier call has already supplied all three values.
    if (m_width != 0 && m_height != 0 && m_bitsPerPixel != 0)
        return;
    const std::string extension = ExtensionOf(m_file);
    try
    {
        // DDS and PVR only have their header read. A FileError is logged as information, and
        // ReadInfo returns without falling back to Image.
        if (extension == "dds")
        {
            TakeHeaderInfo(FileDDS(m_file));
            return;
        }
        if (extension == "pvr")
        {
            TakeHeaderInfo(FilePVR(m_file));
            return;
        }
    }
    catch (const FileError& error)
    {
        LogResourceInfo(error.GetMessageText());
        return;
    }
    // Other pictures are opened through Image, and an unreadable one is sized as the placeholder,
    // as Load would produce.
    Image picture;
    picture.Load(m_file, false);
    if (picture.IsEmpty())
        picture.CreatePlaceholder();
    // Only a warning here. ReadInfo does not pad, so a 300x200 picture reports 300x200 here while
    // Load pads it to 512x256.
    if (!IsPowerOfTwo(picture.GetWidth()) || !IsPowerOfTwo(picture.GetHeight()))
        LogResourceWarning(PowerOfTwoWarning(m_file));
    const TextureDeviceCaps caps = CurrentTextureDeviceCaps();
    m_width = std::min(picture.GetWidth(), caps.maxTextureWidth);
    m_height = std::min(picture.GetHeight(), caps.maxTextureHeight);
    m_bitsPerPixel = picture.GetBitsPerPixel() == 32 ? 32 : 24;
    m_formatCode = m_bitsPerPixel == 24 ? TEXTURE_FORMAT_RGB24 : TEXTURE_FORMAT_RGBA32;
}

template <typename Reader>
void TextureImage::TakeHeaderInfo(const Reader& reader)
{
    // The file's levels only ever turn the mip flags off: with mip mapping
    // off in the settings no level is read.
    m_width = reader.GetWidth();
    m_height = reader.GetHeight();
    // Every DDS or PVR texture is recorded as 32 bits per pixel; the stored layout is told by the
    // format code.
    m_bitsPerPixel = 32;
    m_formatCode = reader.GetFormatCode();
    const std::uint32_t levels = reader.GetLevelCount();
    // A single-level file clears both flags; the file can never switch them on.
    m_useMipLevels = m_useMipLevels && levels > 1;
    m_showMipLevels = m_showMipLevels && levels > 1;
}

// Level 0 into the source, the further levels when mip levels are wanted;
// false at the first level that cannot be read.
template <typename Reader>
bool TextureImage::LoadLevels(Reader& reader)
{
    // Level 0 is read into a local picture first, so a failed read leaves the current source
    // untouched.
    auto source = std::make_unique<Image>();
    if (!reader.ReadLevel(0, *source))
        return false;
    m_source = std::move(source);
    const std::uint32_t levels = reader.GetLevelCount();
    if (m_useMipLevels)
    {
        // If any later level fails, false is returned with level 0 and part of m_mipLevels already
        // stored; Load then replaces them all through UsePlaceholder.
        for (std::uint32_t level = 1; level < levels; ++level)
        {
            auto mip = std::make_unique<Image>();
            if (!reader.ReadLevel(level, *mip))
                return false;
            m_mipLevels.push_back(std::move(mip));
        }
    }
    // The size comes from the decoded level 0 and is neither clipped nor padded, because these
    // files bypass FinishPictures.
    m_width = m_source->GetWidth();
    m_height = m_source->GetHeight();
    m_bitsPerPixel = 32;
    m_formatCode = reader.GetFormatCode();
    m_useMipLevels = m_useMipLevels && levels > 1;
    m_showMipLevels = m_showMipLevels && levels > 1;
    return true;
}

void TextureImage::UsePlaceholder()
{
    // For a file texture both pictures are dropped. A caller-supplied alpha is kept, while the
    // source is replaced by the placeholder either way.
    if (m_fromFile)
    {
        m_source.reset();
        m_alpha.reset();
    }
    m_mipLevels.clear();
    m_source = std::make_unique<Image>();
    m_source->CreatePlaceholder();
}

void TextureImage::Load()
{
    // A held source (caller pictures, or a source not yet freed) skips reading and goes straight
    // to FinishPictures.
    if (!m_source)
    {
        const std::string extension = ExtensionOf(m_file);
        if (extension == "dds" || extension == "pvr")
        {
            // Mip levels from a previous load are dropped before the file's own levels are
            // appended.
            m_mipLevels.clear();
            bool loaded = false;
            try
            {
                if (extension == "dds")
                {
                    FileDDS dds(m_file);
                    loaded = LoadLevels(dds);
                }
                else
                {
                    FilePVR pvr(m_file);
                    loaded = LoadLevels(pvr);
                }
            }
            catch (const FileError& error)
            {
                LogResourceInfo(error.GetMessageText());
            }
            // A DDS or PVR file that loads returns here, skipping FinishPictures and
            // BuildMipLevels, so its levels are used as stored.
            if (loaded)
                return;
            // A failed DDS or PVR load falls through with the placeholder, which then gets the
            // same padding and mip building as any picture.
            UsePlaceholder();
        }
        else
        {
            m_source = std::make_unique<Image>();
            m_source->Load(m_file, true);
            // The alpha picture is read only when the main picture loaded and ResolveFile named an
            // alpha file. An empty alpha is discarded rather than merged.
            if (m_source->IsEmpty())
                m_source->CreatePlaceholder();
            else if (!m_alphaFile.empty())
            {
                m_alpha = std::make_unique<Image>();
                m_alpha->Load(m_alphaFile, true);
                if (m_alpha->IsEmpty())
                    m_alpha.reset();
            }
        }
    }
    FinishPictures();
    BuildMipLevels();
}

void TextureImage::FinishPictures()
{
    // The alpha is resized to the source first, so the padding and the device clipping below treat
    // both pictures alike.
    if (m_alpha && (m_alpha->GetWidth() != m_source->GetWidth() ||
                    m_alpha->GetHeight() != m_source->GetHeight()))
    {
        LogResourceWarning(L"Texture Image: '" + NarrowToWide(m_alphaFile) +
                           L"' image size should be the same as '" + NarrowToWide(m_file) + L"'");
        m_alpha->Resize(m_source->GetWidth(), m_source->GetHeight());
    }

    // Example: a 300x200 source gives 512x256.
    const std::uint32_t width = PowerOfTwoAtLeast(m_source->GetWidth());
    const std::uint32_t height = PowerOfTwoAtLeast(m_source->GetHeight());
    if (width != m_source->GetWidth() || height != m_source->GetHeight())
    {
        LogResourceWarning(PowerOfTwoWarning(m_file));
        // Each present picture is copied at (0, 0) into a transparent black canvas of the new
        // size, so the added columns and rows are zero rather than stretched content.
        for (std::unique_ptr<Image>* picture : {&m_source, &m_alpha})
        {
            if (!*picture)
                continue;
            auto padded = std::make_unique<Image>();
            padded->Create(width, height, (*picture)->GetBitsPerPixel(), true);
            padded->Fill(Color{0.0f, 0.0f, 0.0f, 0.0f});
            padded->Paste(**picture, 0, 0);
            *picture = std::move(padded);
        }
    }

    // Clipping to the device limits comes after padding, so a padded size can still be cut down.
    // Both pictures get the same limited size.
    const TextureDeviceCaps caps = CurrentTextureDeviceCaps();
    if (m_source->GetWidth() > caps.maxTextureWidth ||
        m_source->GetHeight() > caps.maxTextureHeight)
    {
        const std::uint32_t limitedWidth = std::min(m_source->GetWidth(), caps.maxTextureWidth);
        const std::uint32_t limitedHeight = std::min(m_source->GetHeight(), caps.maxTextureHeight);
        m_source->Resize(limitedWidth, limitedHeight);
        if (m_alpha)
            m_alpha->Resize(limitedWidth, limitedHeight);
    }

    m_width = m_source->GetWidth();
    m_height = m_source->GetHeight();
    m_bitsPerPixel = (m_alpha || m_source->GetBitsPerPixel() == 32) ? 32 : 24;
    m_formatCode = m_bitsPerPixel == 24 ? TEXTURE_FORMAT_RGB24 : TEXTURE_FORMAT_RGBA32;
}

void TextureImage::HalveImage(const Image& source, const Image* alpha, Image& half)
{
    const std::uint32_t width = source.GetWidth();
    const std::uint32_t height = source.GetHeight();
    // At least 1 in each direction: a 1x8 picture halves to 1x4, and an odd width such as 5 gives
    // 2, leaving the last column out.
    const std::uint32_t halfWidth = std::max<std::uint32_t>(1, width / 2);
    const std::uint32_t halfHeight = std::max<std::uint32_t>(1, height / 2);
    const std::uint32_t step = source.GetBytesPerPixel();
    // With an alpha picture the output is always 4 bytes per pixel: three colour bytes plus the
    // merged alpha.
    const std::uint32_t outStep = alpha != nullptr ? 4 : step;
    half.Create(halfWidth, halfHeight, outStep * 8, true);
    // For a width or height of 1 the neighbour is the pixel or row itself.
    const std::uint32_t right = width > 1 ? 1 : 0;
    const std::uint32_t up = height > 1 ? 1 : 0;
    for (std::uint32_t y = 0; y < halfHeight; ++y)
    {
        // The min keeps row inside the picture; with height 1, both lower and upper point to row
        // 0.
        const std::uint32_t row = std::min(2 * y, height - 1);
        const std::uint8_t* lower = source.GetRow(row);
        const std::uint8_t* upper = source.GetRow(row + up);
        std::uint8_t* out = half.GetRow(y);
        for (std::uint32_t x = 0; x < halfWidth; ++x, out += outStep)
        {
            const std::size_t left = std::size_t(std::min(2 * x, width - 1));
            const std::size_t a = left * step;
            const std::size_t b = (left + right) * step;
            auto average = [&](const std::uint8_t* low, const std::uint8_t* high, std::size_t p,
                               std::size_t q, std::uint32_t c)
            {
                // Mean of a 2x2 block with rounding: 10, 20, 30 and 41 give (101 + 2) / 4 = 25.
                return static_cast<std::uint8_t>(
                    (std::uint32_t(low[p + c]) + low[q + c] + high[p + c] + high[q + c] + 2) / 4);
            };
            if (alpha == nullptr)
            {
                for (std::uint32_t c = 0; c < step; ++c)
                    out[c] = average(lower, upper, a, b, c);
                continue;
            }
            // A 1-byte grey source uses byte 0 for all three colour channels; other sources give
            // their first three bytes.
            for (std::uint32_t c = 0; c < 3; ++c)
                out[c] = average(lower, upper, a, b, step == 1 ? 0 : c);
            const std::uint32_t alphaStep = alpha->GetBytesPerPixel();
            // Alpha comes from byte 3 of a 4-byte alpha picture, or byte 0 of any other depth. Its
            // rows use the source's row indices, which relies on FinishPictures having matched the
            // sizes.
            const std::uint32_t alphaByte = alphaStep == 4 ? 3 : 0;
            out[3] = average(alpha->GetRow(row), alpha->GetRow(row + up), left * alphaStep,
                             (left + right) * alphaStep, alphaByte);
        }
    }
}

void TextureImage::BuildMipLevels()
{
    // Nothing is built unless one of the flags is set, and the old level list is cleared only
    // after that check.
    if (!m_useMipLevels && !m_showMipLevels)
        return;
    m_mipLevels.clear();
    if (!m_source)
        return;
    const bool paint = ShowMipMapsSetting();
    const Image* previous = m_source.get();
    const Image* alpha = m_alpha.get();
    // Halves from the larger side down to 1: a 512x256 source yields nine levels, from 256x128
    // down to 1x1.
    for (std::uint32_t size = std::max(m_source->GetWidth(), m_source->GetHeight()); size > 1;
         size /= 2)
    {
        auto level = std::make_unique<Image>();
        HalveImage(*previous, alpha, *level);
        // The alpha is merged into the first level only; later levels halve that 4-byte level,
        // which already carries it.
        alpha = nullptr;
        // With the show-mip-maps setting on, every level of 3 or more bytes per pixel has its
        // colour channels painted. They turn green when mip levels are used and red when mip
        // levels are only shown; alpha bytes are left alone.
        if (paint && level->GetBytesPerPixel() >= 3)
        {
            const std::uint8_t red = m_useMipLevels ? 0 : 255;
            const std::uint8_t green = m_useMipLevels ? 255 : 0;
            const std::uint32_t step = level->GetBytesPerPixel();
            std::uint8_t* pixel = level->GetData();
            for (std::size_t i = 0; i < std::size_t(level->GetWidth()) * level->GetHeight();
                 ++i, pixel += step)
            {
                pixel[0] = red;
                pixel[1] = green;
                pixel[2] = 0;
            }
        }
        previous = level.get();
        m_mipLevels.push_back(std::move(level));
    }
}

void TextureImage::FreeImages()
{
    // Caller-supplied pictures stay so a later Load can rebuild from them, whereas file pictures
    // are read again.
    if (m_fromFile)
    {
        m_source.reset();
        m_alpha.reset();
    }
    m_mipLevels.clear();
}

std::uint32_t TextureImage::GetLevelCount() const
{
    // Without a source, the count is just the mip levels, and GetLevel then indexes them from 0.
    return (m_source ? 1u : 0u) + static_cast<std::uint32_t>(m_mipLevels.size());
}

const Image* TextureImage::GetLevel(std::uint32_t level) const
{
    // With a source, level 3 maps to m_mipLevels[2], and any index past the end gives null.
    if (m_source)
    {
        if (level == 0)
            return m_source.get();
        --level;
    }
    return level < m_mipLevels.size() ? m_mipLevels[level].get() : nullptr;
}

} // namespace ZephraEngine
