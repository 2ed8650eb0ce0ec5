/*
 * Builds, reads and writes the manifest that lists a tree's files with their SHA-256 in hex. Of
 * walks the tree, hashes each regular file except the manifest at the top, and sorts the entries
 * by path. Read parses a written manifest back into entries. Text and Write render the entries as
 * "<hex>  <path>" lines, the form Read splits.
 */
#include "sample/ContentManifest.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <openssl/evp.h>

#include "sample/SampleFiles.h"

namespace SampleContent
{

std::string Sha256Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // With a null engine, EVP_Digest hashes the whole buffer in one call, and length receives the
    // digest size: 32 bytes for SHA-256.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    // Each byte becomes two hex digits, high nibble first, so a 32-byte digest gives 64
    // characters.
    for (unsigned int i = 0; i < length; ++i)
    {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

ContentManifest ContentManifest::Of(const std::filesystem::path& root)
{
    ContentManifest manifest;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file())
            continue;
        // Paths are relative and "/"-separated on every platform, so neither the manifest text nor
        // its order depends on the platform.
        const std::string path = entry.path().lexically_relative(root).generic_string();
        // Only the manifest at the top is skipped. A file of the same name in a subfolder has a
        // longer relative path and is listed.
        if (path == kFileName)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The stream is checked after the whole copy, so a failed open or read stops the run with
        // an error.
        if (!in)
            throw std::runtime_error("cannot read " + entry.path().string());
        manifest.m_entries.push_back({Sha256Hex(bytes.str()), path});
    }
    // std::string compares bytes, which gives the byte order of paths whatever order the directory
    // walk used.
    std::sort(manifest.m_entries.begin(), manifest.m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return manifest;
}

ContentManifest ContentManifest::Read(const std::filesystem::path& root)
{
    ContentManifest manifest;
    std::ifstream in(root / kFileName, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        // The hash holds no spaces, so the first double space ends it. Everything after it is the
        // path, spaces included.
        const std::size_t gap = line.find("  ");
        // Lines without a double space are skipped. A missing manifest leaves the stream failed
        // and the manifest empty.
        if (gap != std::string::npos)
            manifest.m_entries.push_back({line.substr(0, gap), line.substr(gap + 2)});
    }
    return manifest;
}

std::string ContentManifest::Text() const
{
    std::string text;
    for (const Entry& entry : m_entries)
        text += entry.sha256 + "  " + entry.path + "\n";
    return text;
}

std::vector<std::string> ContentManifest::Paths() const
{
    std::vector<std::string> paths;
    for (const Entry& entry : m_entries)
        paths.push_back(entry.path);
    return paths;
}

void ContentManifest::Write(const std::filesystem::path& root) const
{
    WriteText(root / kFileName, Text());
}

} // namespace SampleContent
