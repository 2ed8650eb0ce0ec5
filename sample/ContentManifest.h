#pragma once

// The SHA-256 of every file of a content tree, one "<hex>  <path>" line a
// file in byte order of the "/"-separated paths, as sha256sum prints and
// checks it. Two runs of the generator give the same manifest.

#include <filesystem>
#include <string>
#include <vector>

namespace SampleContent
{

class ContentManifest
{
public:
    // The manifest's own name, at the top of the tree; it is not listed.
    static constexpr const char* kFileName = "sample_content.sha256";

    // Reads every file below root. Throws std::runtime_error when one
    // cannot be read.
    static ContentManifest Of(const std::filesystem::path& root);
    // The manifest written in root before; empty when there is none.
    static ContentManifest Read(const std::filesystem::path& root);

    std::string Text() const;
    // The listed paths, "/"-separated, in order.
    std::vector<std::string> Paths() const;
    // Throws std::runtime_error when the file cannot be written.
    void Write(const std::filesystem::path& root) const;

    bool operator==(const ContentManifest&) const = default;

private:
    struct Entry
    {
        std::string sha256;
        std::string path;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> m_entries;
};

// The SHA-256 of bytes in lower-case hex.
std::string Sha256Hex(const std::string& bytes);

} // namespace SampleContent
