#pragma once
// The companion file of an in-place rewrite: a header, then the whole new contents.
//   "velbrask companion 1\n"
//   "<device> <file id> <old size> <new size> <checksum> <path length>\n" "<path>\n"
// The device and file id (inode; on Windows the volume serial number and file index) name
// the file being rewritten, also through another of its names; the path is absolute. The
// checksum (FNV-1a, 64 bits, hexadecimal) and the sizes make a companion cut short by a
// kill or a power loss recognisable: such a one is dropped, since the rewrite had not
// begun. The other numbers are decimal.
#include <cstdint>
#include <string>

struct Companion {
    std::uint64_t Device = 0, FileId = 0, OldSize = 0, NewSize = 0, Checksum = 0;
    std::string Target;
    std::string Contents;
};

// A companion for rewriting the file `target` (device, id, present size) to `contents`.
Companion MakeCompanion(const std::string& target, std::uint64_t device, std::uint64_t fileId,
                        std::uint64_t oldSize, const std::string& contents);

std::string CompanionBytes(const Companion& companion);

// The companion in `bytes`, when it is whole and its contents match their checksum.
bool ParseCompanion(const std::string& bytes, Companion& companion);

// Whether `bytes` are a companion or the start of one cut short; a file of a companion's
// name that holds anything else is not ours.
bool MayBeCompanion(const std::string& bytes);

// Whether the file, at its present size, can still be the one the companion's rewrite
// was interrupted in: the old size, the new one, or the room reserved for the new one.
// Any other size means the file was changed since, and that change stays.
bool SizeFitsRewrite(const Companion& companion, std::uint64_t size);
