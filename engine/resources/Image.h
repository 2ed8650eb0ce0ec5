#pragma once

// The engine's pixel buffer in main memory. Rows are stored bottom row first
// and tightly packed; 24-bit pixels are red, green, blue, 32-bit pixels red,
// green, blue, alpha (format code 5: blue, green, red, alpha, the card's
// order), 8-bit pixels one grey or alpha value.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace ZephraEngine
{

// Largest width or height any reader accepts, and the largest pixel count it
// allocates, so a damaged header cannot ask for gigabytes.
constexpr std::uint32_t kMaxImageDimension = 32768;
constexpr std::uint64_t kMaxImagePixels = 8192ull * 8192ull;

class Image
{
public:
    Image();
    virtual ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Reshapes the image. An unchanged shape (and byte size) keeps the buffer
    // and its contents; byteSize 0 means width * height * bits / 8 and
    // formatCode 0 the code of the depth. A new buffer's contents are undefined.
    void Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                bool allocate, std::uint32_t byteSize = 0, std::int32_t formatCode = 0);
    void Release();
    // 64 x 64, 24 bits: black with yellow 8-pixel squares, yellow at the origin.
    void CreatePlaceholder();

    // Converts to another depth, into target when given, else in place.
    void ConvertTo(std::uint32_t bitsPerPixel, Image* target = nullptr);
    void SwapRedBlue();
    // Nearest-neighbour scaling; a size of 0 gives an empty image.
    void ResizeFrom(const Image& source, std::uint32_t width, std::uint32_t height);
    void Resize(std::uint32_t width, std::uint32_t height);
    void Fill(const Color& color);
    // Copies source with its lower-left corner at column x, row y, clipped to
    // this image on every side.
    void Paste(const Image& source, std::int32_t x, std::int32_t y);
    // Alpha-blends source over this image at column x, row y, clipped likewise.
    void DrawImage(const Image& source, std::int32_t x, std::int32_t y);
    // The part of source from column x, row y, at most width x height, clipped
    // to the source; empty when nothing overlaps.
    void CropFrom(const Image& source, std::uint32_t width, std::uint32_t height, std::int32_t x,
                  std::int32_t y);
    void Crop(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height);

    // Reads a picture through the file manager (narrow path inside the
    // program's data). Without readPixels only the size and depth are set.
    bool Load(const std::string& path, bool readPixels);
    // Reads a picture file from disk (wide path).
    bool LoadFile(const std::wstring& path);
    bool Save(const std::wstring& path) const;

    // Takes over other's shape and pixels; other becomes empty.
    void TakeOver(Image& other);

    bool IsEmpty() const { return m_empty; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::uint32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    std::uint32_t GetByteSize() const { return m_byteSize; }
    std::int32_t GetFormatCode() const { return m_formatCode; }
    std::uint8_t* GetData() { return m_data.get(); }
    const std::uint8_t* GetData() const { return m_data.get(); }
    std::uint32_t GetBytesPerPixel() const { return m_bitsPerPixel / 8; }
    std::size_t GetRowBytes() const { return std::size_t(m_width) * (m_bitsPerPixel / 8); }
    std::uint8_t* GetRow(std::uint32_t row) { return m_data.get() + row * GetRowBytes(); }
    const std::uint8_t* GetRow(std::uint32_t row) const
    {
        return m_data.get() + row * GetRowBytes();
    }

    static std::int32_t FormatCodeForDepth(std::uint32_t bitsPerPixel);

    // Failure injection for tests: the next count pixel buffers Create would
    // allocate throw std::bad_alloc instead, as when memory runs out. 0 turns
    // it off.
    static void SetAllocationFailures(int count);

private:
    static void ConvertPixels(const Image& source, std::uint32_t bitsPerPixel, Image& converted);

    bool m_empty = true;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_bitsPerPixel = 0;
    std::uint32_t m_byteSize = 0;
    std::unique_ptr<std::uint8_t[]> m_data;
    std::int32_t m_formatCode = 0;
};

} // namespace ZephraEngine
