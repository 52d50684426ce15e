// Read after write on the profile layer: over any existing file, a value without CR or
// LF reads back as written (trimmed of blanks, cut at the read limit on a whole
// character) and every other key reads as before; a value with a line break is refused
// and the file kept as it was. Several values set in one pass give the same text as one
// write after another.
#include "ProfileFile.h"
#include "ProfileText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> sections = {"S", "T", "Setting"};
const std::vector<std::string> keys = {"K", "A", "ExeFile"};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// One folder for the whole run, on a memory file system where there is one.
const std::string& FilePath() {
    static const std::string path = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/velbrask-fuzz-XXXXXX";
        Check(::mkdtemp(pattern.data()) != nullptr);
        static const std::string folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return folder + "/job.ini";
    }();
    return path;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names are matched without regard to case, so write them in any mixture of cases.
std::string MixCase(std::string name, std::uint8_t pattern) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (pattern >> (i % 8) & 1) {
            char c = name[i];
            name[i] = static_cast<char>(c >= 'a' && c <= 'z'   ? c - 32
                                        : c >= 'A' && c <= 'Z' ? c + 32
                                                               : c);
        }
    }
    return name;
}

std::string Trimmed(const std::string& value) {
    std::size_t begin = value.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::size_t end = value.find_last_not_of(" \t");
    return value.substr(begin, end - begin + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t sectionIndex = input.ConsumeIntegralInRange<std::size_t>(0, 2);
    const std::size_t keyIndex = input.ConsumeIntegralInRange<std::size_t>(0, 2);
    const std::string section =
        MixCase(sections[sectionIndex], input.ConsumeIntegral<std::uint8_t>());
    const std::string key = MixCase(keys[keyIndex], input.ConsumeIntegral<std::uint8_t>());
    const std::string value = input.ConsumeRandomLengthString();
    const std::string before = input.ConsumeRemainingBytesAsString();

    const std::string& path = FilePath();
    WriteBytes(path, before);
    const bool hasLineBreak = value.find_first_of("\r\n") != std::string::npos;
    const bool written = WriteProfileString(section, key, value, path);
    Check(written == !hasLineBreak);
    const std::string after = ReadBytes(path);
    if (!written) {
        Check(after == before);
        return 0;
    }

    Check(ReadProfileString(section, key, path) == WithinReadLimit(Trimmed(value)));
    // Only bytes within one line were replaced (or none, when a line was added).
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    Check(before.find('\n', prefix) >= before.size() - suffix);
    // Writing the same value again changes nothing.
    Check(WriteProfileString(section, key, value, path) && ReadBytes(path) == after);
    // Several values in one pass give the text of one write after another.
    const std::vector<ProfileEntry> entries = {
        {section, key, value}, {"Flag", "OutMode", "1"}, {sections[2], keys[2], "x"}};
    std::string oneByOne = before;
    for (const ProfileEntry& e : entries)
        oneByOne = WithProfileValue(oneByOne, e.Section, e.Key, e.Value);
    Check(WithProfileValues(before, entries) == oneByOne);
    // The other keys are compared whole, on the file's text before and after.
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (s != sectionIndex || k != keyIndex)
                Check(FindProfileValue(after, sections[s], keys[k]) ==
                      FindProfileValue(before, sections[s], keys[k]));
        }
    }
    return 0;
}
