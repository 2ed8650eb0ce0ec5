#pragma once

// The pixels of one texture between its file and the card: finds the file,
// reads it (DDS and PVR through their readers, other pictures through
// Image), adds the separate alpha picture, applies the size rules and builds
// the smaller levels for mip mapping.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZephraEngine
{

class Image;

// Texture format codes.
enum TextureFormat : std::uint32_t
{
    TEXTURE_FORMAT_RGB24 = 1,
    TEXTURE_FORMAT_RGBA32 = 3,
    TEXTURE_FORMAT_PVR_RGBA4444 = 4,
    TEXTURE_FORMAT_PVR_RGBA5551 = 5,
    TEXTURE_FORMAT_DXT1 = 7,
    TEXTURE_FORMAT_DXT2 = 8,
    TEXTURE_FORMAT_DXT3 = 9,
    TEXTURE_FORMAT_DXT4 = 10,
    TEXTURE_FORMAT_DXT5 = 11,
    TEXTURE_FORMAT_PVRTC2 = 12,
    TEXTURE_FORMAT_PVRTC4 = 13,
};

class TextureImage
{
public:
    // From a texture name: the file is found through the texture information.
    TextureImage(const std::string& name, bool mipLevelsRequested, bool showMipLevelsRequested);
    // From caller-supplied images, owned from now on; alpha may be null.
    TextureImage(std::unique_ptr<Image> source, std::unique_ptr<Image> alpha,
                 bool mipLevelsRequested, bool showMipLevelsRequested);
    virtual ~TextureImage();

    TextureImage(const TextureImage&) = delete;
    TextureImage& operator=(const TextureImage&) = delete;

    // Size, depth and format without keeping pixels.
    void ReadInfo();
    // Produces the levels and the final size and format; a texture that
    // cannot be read gets the placeholder picture.
    void Load();
    // After an upload: the pictures read from a file and every mip level.
    void FreeImages();
    void BuildMipLevels();

    // False for 0 and above 32768.
    static bool IsPowerOfTwo(std::uint32_t n);
    // The smallest power of two at least n; 32768 above that.
    static std::uint32_t PowerOfTwoAtLeast(std::uint32_t n);

    // Level 0 is the source (with the alpha picture), level k the mip level k - 1.
    std::uint32_t GetLevelCount() const;
    const Image* GetLevel(std::uint32_t level) const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetFile() const { return m_file; }
    const std::string& GetAlphaFile() const { return m_alphaFile; }
    bool IsFromFile() const { return m_fromFile; }
    const Image* GetSource() const { return m_source.get(); }
    // The source pixels to rewrite in place before the texture's next
    // Upload (video frames); null when none is held.
    Image* GetWritableSource() { return m_source.get(); }
    const Image* GetAlpha() const { return m_alpha.get(); }
    const std::vector<std::unique_ptr<Image>>& GetMipLevels() const { return m_mipLevels; }
    bool GetInfoFlag() const { return m_infoFlag; }
    bool UseMipLevels() const { return m_useMipLevels; }
    bool ShowMipLevels() const { return m_showMipLevels; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    std::uint32_t GetFormatCode() const { return m_formatCode; }

private:
    template <typename Reader>
    void TakeHeaderInfo(const Reader& reader);
    template <typename Reader>
    bool LoadLevels(Reader& reader);
    void UsePlaceholder();
    void FinishPictures();
    static void HalveImage(const Image& source, const Image* alpha, Image& half);

    std::string m_name;
    std::string m_file;
    std::string m_alphaFile;
    bool m_fromFile = false;
    std::unique_ptr<Image> m_source;
    std::unique_ptr<Image> m_alpha;
    bool m_infoFlag = false;
    bool m_useMipLevels = false;
    bool m_showMipLevels = false;
    std::vector<std::unique_ptr<Image>> m_mipLevels;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_bitsPerPixel = 0;
    std::uint32_t m_formatCode = 0;
};

} // namespace ZephraEngine
