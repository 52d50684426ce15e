/*
 * Checks that the profile reader and writer cope with files no settings editor would make: random
 * binary bytes, ten-megabyte lines, and a file mixing line breaks, junk lines and an unclosed
 * header. Each test writes raw bytes, reads keys with ReadProfileString, writes with
 * WriteProfileString and then compares the raw bytes, so a write passes only if it leaves every
 * byte it did not mean to change as it was.
 */
#include "ProfileFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <random>

using namespace std::string_literals;

namespace {

// A fixed seed makes std::mt19937 give the same sequence on every platform, so a failure repeats
// with the same bytes.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(generator));
    return bytes;
}

TEST(ProfileBadInput, BinaryFileReadsAndKeepsItsBytesOnWrite) {
    TempFolder folder;
    const std::string path = folder / "binary.ini";
    // Zero bytes, stray brackets and line breaks all over, with a readable key among them.
    const std::string before = RandomBytes(4096, 7) + "\n[S]\nK=v\0w\n"s + RandomBytes(4096, 8);
    WriteBytes(path, before);
    // The value comes back as all three bytes, so a zero byte does not end a value.
    EXPECT_EQ(ReadProfileString("S", "K", path), std::string("v\0w", 3));

    // A new section is appended, so the whole original file must stay as a prefix of the result.
    ASSERT_TRUE(WriteProfileString("Velbrask", "K", "new", path));
    std::string after = ReadBytes(path);
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(ReadProfileString("Velbrask", "K", path), "new");
    EXPECT_EQ(ReadProfileString("S", "K", path), std::string("v\0w", 3));
}

TEST(ProfileBadInput, TenMegabyteLineIsCutOnReadAndKeptOnWrite) {
    TempFolder folder;
    const std::string path = folder / "long.ini";
    const std::string longValue(10 * 1024 * 1024, 'x');
    const std::string before = "[S]\nK=" + longValue + "\nB=2\n" + longValue + "\n";
    WriteBytes(path, before);
    // The first value is cut to ProfileValueLimit bytes, yet B on the next line is still found, so
    // the reader keeps going past the cut to the line's end.
    EXPECT_EQ(ReadProfileString("S", "K", path), std::string(ProfileValueLimit, 'x'));
    EXPECT_EQ(ReadProfileString("S", "B", path), "2");

    ASSERT_TRUE(WriteProfileString("S", "B", "3", path));
    // Only B's value changes; both long lines are written back whole, not cut to the read limit.
    EXPECT_EQ(ReadBytes(path), "[S]\nK=" + longValue + "\nB=3\n" + longValue + "\n");
}

TEST(ProfileBadInput, EveryKeyOfAMixedFileSurvivesWritesToTheOthers) {
    TempFolder folder;
    const std::string path = folder / "mixed.ini";
    // "junk line" stands before any section, "[B" has no closing bracket but still heads section
    // B, and the second [A] is never searched.
    WriteBytes(path, "junk line\r\n[A]\nx=1\r\n;x=c\n[B\ny = [2] \n[A]\nz=3\n[C]\nq=\"4\"");
    ASSERT_TRUE(WriteProfileString("A", "z", "new", path));
    ASSERT_TRUE(WriteProfileString("B", "y", "=", path));
    ASSERT_TRUE(WriteProfileString("D", "w", "5", path));
    EXPECT_EQ(ReadProfileString("A", "x", path), "1");
    EXPECT_EQ(ReadProfileString("A", "z", path), "new");
    EXPECT_EQ(ReadProfileString("B", "y", path), "=");
    EXPECT_EQ(ReadProfileString("C", "q", path), "\"4\"");
    EXPECT_EQ(ReadProfileString("D", "w", path), "5");
    // z is added to the first [A] right after x=1, ahead of the comment, with CR LF, while the
    // second [A]'s z=3 stays; y keeps its "y = " spelling up to the value, and D goes after q,
    // which gets a line break first.
    EXPECT_EQ(ReadBytes(path), "junk line\r\n[A]\nx=1\r\nz=new\r\n;x=c\n[B\ny = =\n[A]\nz=3\n"
                               "[C]\nq=\"4\"\r\n[D]\r\nw=5\r\n");
}

} // namespace
