#pragma once

// Readers and writers of the four picture formats. Readers work on the whole
// file in memory; name is the file's name as it appears in messages. A reader
// logs its error and returns false, never throws; with readPixels false it
// only sets the size and depth. Writers encode into a byte buffer and return
// false when the image cannot be encoded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{

class Image;

bool ReadBmp(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
             bool readPixels);
bool ReadTga(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
             bool readPixels);
bool ReadJpeg(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
              bool readPixels);
bool ReadPng(const std::uint8_t* data, std::size_t size, const std::wstring& name, Image& image,
             bool readPixels);

bool WriteBmp(const Image& image, std::vector<std::uint8_t>& out);
bool WriteTga(const Image& image, std::vector<std::uint8_t>& out);
bool WriteJpeg(const Image& image, std::vector<std::uint8_t>& out);
bool WritePng(const Image& image, std::vector<std::uint8_t>& out);

// True when width and height are usable for a picture to be read in full.
bool IsAcceptableImageSize(std::uint64_t width, std::uint64_t height);

// Image::Create for a reader working inside a C library's error frame, where
// nothing may be thrown: false when the pixels cannot be allocated.
bool CreateReaderImage(Image& image, std::uint32_t width, std::uint32_t height,
                       std::uint32_t bitsPerPixel, bool allocate) noexcept;

} // namespace ZephraEngine
