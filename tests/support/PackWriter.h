#pragma once

// Writes "ZEPAK" version 201 packs from the format, independently of the
// engine's reader, with damage options for the reader's failure paths.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport
{

struct PackItem
{
    std::string path; // "\"-separated; lower-cased by the writer
    std::string bytes;
};

enum class PackDamage
{
    None,
    WrongMagic,            // "ZEPAX"
    WrongLength,           // packLength one more than the pack
    OldVersion,            // version 200
    TruncatedDirectory,    // dataStart ends the directory halfway through the tree
    TruncatedFile,         // the pack cut inside its directory (packLength adjusted)
    UnsortedNames,         // the root's files in descending order
    NameWithoutTerminator, // the first name's NUL replaced
    CountBeyondDirectory,  // the root's file count 0x7FFFFFFF
    EntryBeyondPack,       // the first entry's size reaches past the pack
    HugeDataStart,         // dataStart 0xFFFFFFF0
};

std::string MakePack(const std::vector<PackItem>& items, PackDamage damage = PackDamage::None);

// A pack whose root holds depth nested folders "d", the last holding "x".
std::string MakeDeepPack(int depth);

// host + pack + uint32 trailer length (the pack's length unless given) + trailer.
std::string AppendPack(const std::string& host, const std::string& pack,
                       std::optional<std::uint32_t> trailerLength = std::nullopt,
                       const std::string& trailer = "APC");

// Little-endian helpers shared by the writers.
void PutUInt32(std::string& out, std::uint32_t value);
void SetUInt32(std::string& out, std::size_t offset, std::uint32_t value);
std::uint32_t GetUInt32(const std::string& bytes, std::size_t offset);

} // namespace TestSupport
