// The Windows build's texts are bytes in the ANSI code page, and the tests run where that
// is code page 932, as on a Japanese Windows.
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

TEST(AnsiCodePageTest, SystemCodePageIsJapanese) {
    EXPECT_EQ(GetACP(), 932u);
}

TEST(AnsiCodePageTest, TheProgramsTextsAreCodePage932Bytes) {
    EXPECT_EQ(std::string("コマンド"), "\x83\x52\x83\x7D\x83\x93\x83\x68");
    EXPECT_EQ(std::string("ソ"), "\x83\x5C");
    EXPECT_TRUE(IsDBCSLeadByte(static_cast<BYTE>(std::string("表")[0])));
}
