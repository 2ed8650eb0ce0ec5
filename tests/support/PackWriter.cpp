/*
 * Writes "ZEPAK" pack bytes from a list of paths. Insert builds a tree of lower-cased folder and
 * file names kept in std::map order. WriteNode writes that tree depth first into a directory and a
 * data blob. Assemble prefixes the header (length, magic, version, dataStart) and applies one
 * PackDamage. Assemble writes the tree twice, because each entry holds an absolute data offset
 * that depends on the directory's length. PutUInt32, SetUInt32 and GetUInt32 are the little-endian
 * helpers the other writers share.
 */
#include "tests/support/PackWriter.h"

#include <algorithm>
#include <map>
#include <memory>

namespace TestSupport
{
namespace
{

struct Node
{
    std::map<std::string, std::string> files; // std::string orders by unsigned bytes
    std::map<std::string, std::unique_ptr<Node>> folders;
};

// Only ASCII A to Z are folded; every other byte, UTF-8 included, passes through unchanged.
std::string Lower(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Splits path at each backslash: every part but the last is a folder created on first use, and the
// last part names the file. A repeated path, compared after lower-casing, overwrites the earlier
// bytes. A trailing backslash yields a file with an empty name.
void Insert(Node& root, const std::string& path, const std::string& bytes)
{
    Node* node = &root;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
        {
            node->files[Lower(path.substr(start))] = bytes;
            return;
        }
        auto& child = node->folders[Lower(path.substr(start, end - start))];
        if (!child)
            child = std::make_unique<Node>();
        node = child.get();
        start = end + 1;
    }
}

struct Layout
{
    std::string tree;
    std::string data;
    // The root's file count is the first thing written to the tree, so this stays 0.
    std::size_t rootCountAt = 0;
    std::size_t firstNameAt = std::string::npos; // the length byte of the first file name
    // Tree offset of the first entry's data offset; that entry's size field follows four bytes
    // later.
    std::size_t firstLocationAt = std::string::npos;
};

void PutName(std::string& out, const std::string& name)
{
    // The length byte counts the name plus its NUL, so "ab" is written as 3, 'a', 'b', 0; names of
    // 255 bytes or more wrap this byte.
    out.push_back(static_cast<char>(name.size() + 1));
    out += name;
    out.push_back('\0');
}

// Writes node; offsets are dataStart + the data written so far.
void WriteNode(const Node& node, std::uint32_t dataStart, Layout& layout, bool reverseFiles)
{
    // A node is its file count, then each entry (name, absolute data offset, size), then its
    // folder count and each folder's name followed by its own node. File bytes are appended to
    // layout.data in the order the entries are written, so the offsets stay right even when the
    // order is reversed.
    PutUInt32(layout.tree, static_cast<std::uint32_t>(node.files.size()));
    std::vector<const std::pair<const std::string, std::string>*> files;
    for (const auto& file : node.files)
        files.push_back(&file);
    // Only the root can be reversed for UnsortedNames, because the recursive call always passes
    // false.
    if (reverseFiles)
        std::reverse(files.begin(), files.end());
    for (const auto* file : files)
    {
        if (layout.firstNameAt == std::string::npos)
            layout.firstNameAt = layout.tree.size();
        PutName(layout.tree, file->first);
        if (layout.firstLocationAt == std::string::npos)
            layout.firstLocationAt = layout.tree.size();
        PutUInt32(layout.tree, dataStart + static_cast<std::uint32_t>(layout.data.size()));
        PutUInt32(layout.tree, static_cast<std::uint32_t>(file->second.size()));
        layout.data += file->second;
    }
    PutUInt32(layout.tree, static_cast<std::uint32_t>(node.folders.size()));
    for (const auto& [name, child] : node.folders)
    {
        PutName(layout.tree, name);
        WriteNode(*child, dataStart, layout, false);
    }
}

std::string Assemble(const Node& root, PackDamage damage)
{
    // The tree's length does not depend on the offsets: measure, then write.
    Layout measure;
    WriteNode(root, 0, measure, false);
    // 17 bytes of header come first: a 4-byte length, the 5-byte magic, a 4-byte version and the
    // 4-byte dataStart, so a 30-byte tree puts data at 47. Offsets are always four bytes wide, so
    // the pass with dataStart 0 measures the same tree length as the real pass.
    const auto dataStart = static_cast<std::uint32_t>(17 + measure.tree.size());
    Layout layout;
    WriteNode(root, dataStart, layout, damage == PackDamage::UnsortedNames);

    std::string pack;
    PutUInt32(pack, 0);
    pack += damage == PackDamage::WrongMagic ? "ZEPAX" : "ZEPAK";
    PutUInt32(pack, damage == PackDamage::OldVersion ? 200 : 201);
    PutUInt32(pack, dataStart);
    const std::size_t treeAt = pack.size();
    pack += layout.tree;
    pack += layout.data;

    switch (damage)
    {
    case PackDamage::TruncatedDirectory:
        // Offset 13 is dataStart; pointing it at half the tree makes the directory end partway
        // through while the bytes stay intact.
        SetUInt32(pack, 13, static_cast<std::uint32_t>(17 + layout.tree.size() / 2));
        break;
    case PackDamage::TruncatedFile:
        // The length is written only after this switch, so the stored length matches the cut pack.
        pack.resize(treeAt + layout.tree.size() / 2);
        break;
    case PackDamage::NameWithoutTerminator:
        if (layout.firstNameAt != std::string::npos)
        {
            // n is the name's length plus one, so firstNameAt + n lands on the name's NUL.
            const std::size_t n = static_cast<unsigned char>(pack[treeAt + layout.firstNameAt]);
            pack[treeAt + layout.firstNameAt + n] = 'x';
        }
        break;
    case PackDamage::CountBeyondDirectory:
        // Overwrites the root's file count, the first four bytes of the tree.
        SetUInt32(pack, treeAt + layout.rootCountAt, 0x7FFFFFFF);
        break;
    case PackDamage::EntryBeyondPack:
        if (layout.firstLocationAt != std::string::npos)
            SetUInt32(pack, treeAt + layout.firstLocationAt + 4, 0xFFFFFF00u);
        break;
    case PackDamage::HugeDataStart:
        SetUInt32(pack, 13, 0xFFFFFFF0u);
        break;
    default:
        break;
    }
    const auto length = static_cast<std::uint32_t>(pack.size());
    // Setting the length last means it measures the pack after any damage above; WrongLength
    // stores one more than that.
    SetUInt32(pack, 0, damage == PackDamage::WrongLength ? length + 1 : length);
    return pack;
}

} // namespace

void PutUInt32(std::string& out, std::uint32_t value)
{
    // Least significant byte first, so 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void SetUInt32(std::string& out, std::size_t offset, std::uint32_t value)
{
    // Overwrites four bytes that already exist; offset + 4 must not pass out.size().
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetUInt32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    // The unsigned char cast stops bytes of 0x80 and above from sign-extending into the higher
    // bits.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]))
                 << (8 * i);
    return value;
}

std::string MakePack(const std::vector<PackItem>& items, PackDamage damage)
{
    Node root;
    for (const PackItem& item : items)
        Insert(root, item.path, item.bytes);
    return Assemble(root, damage);
}

std::string MakeDeepPack(int depth)
{
    std::string path;
    // For example, depth 2 gives the path "d\\d\\x".
    for (int i = 0; i < depth; ++i)
        path += "d\\";
    return MakePack({{path + "x", "deep"}});
}

std::string AppendPack(const std::string& host, const std::string& pack,
                       std::optional<std::uint32_t> trailerLength, const std::string& trailer)
{
    std::string out = host + pack;
    // The length goes right after the pack, so it sits four bytes before the trailer.
    PutUInt32(out, trailerLength.value_or(static_cast<std::uint32_t>(pack.size())));
    out += trailer;
    return out;
}

} // namespace TestSupport
