// The shell's folder browser shown for real: it opens on the given folder, its status
// line shows the selection's path, and OK gives that folder.
#include "FolderBrowser.h"
#include "DialogScript.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <shlobj.h>

namespace {

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The browser: the one shown window of the thread that carries the prompt.
HWND FindBrowser() {
    for (HWND window : ShownWindows()) {
        if (Contains(ControlTexts(window), FolderBrowserPrompt))
            return window;
    }
    return nullptr;
}

TEST(FolderBrowser, OpensOnTheFolderShowsItsPathAndGivesItOnOk) {
    TemporaryFolder parent;
    const std::string folder = parent / "作業 フォルダ";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // The browser fills its tree as it goes: OK once the status line names the folder.
    DialogScript script({[&] {
        const HWND browser = FindBrowser();
        if (browser == nullptr || !Contains(ControlTexts(browser), folder))
            return false;
        Click(browser, IDOK);
        return true;
    }});
    // The shell's namespace once before: Wine's browser misses its first selection
    // while a new session still makes its drives known.
    ILFree(ILCreateFromPathA(folder.c_str()));
    std::string chosen = folder;
    ASSERT_TRUE(BrowseForFolder(chosen));
    EXPECT_EQ(script.StepsDone(), 1u) << "the status line never showed the folder's path";
    EXPECT_EQ(chosen, folder);
}

TEST(FolderBrowser, CancelLeavesTheTextAlone) {
    TemporaryFolder folder;
    DialogScript script({[&] {
        const HWND browser = FindBrowser();
        if (browser == nullptr)
            return false;
        Click(browser, IDCANCEL);
        return true;
    }});
    std::string chosen = folder.Path();
    EXPECT_FALSE(BrowseForFolder(chosen));
    EXPECT_EQ(script.StepsDone(), 1u);
    EXPECT_EQ(chosen, folder.Path());
}

// --- The callback on its own, against a window that keeps what it is sent ---

struct BrowserMessage {
    UINT message;
    WPARAM wParam;
    std::string text;
};

thread_local std::vector<BrowserMessage> messagesSeen;

LRESULT CALLBACK KeepBrowserMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BFFM_SETSTATUSTEXTA || message == BFFM_SETSELECTIONA) {
        messagesSeen.push_back({message, wParam, reinterpret_cast<const char*>(lParam)});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window standing in for the browser, and the item lists the callback gets.
class BrowseCallbackTest : public testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = KeepBrowserMessages;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "VelbraskBrowserStandIn";
        RegisterClassA(&windowClass);
        browser_ = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(browser_, nullptr);
        messagesSeen.clear();
    }
    void TearDown() override { DestroyWindow(browser_); }

    HWND browser_ = nullptr;
};

TEST_F(BrowseCallbackTest, SelectsTheGivenFolderTextOnceTheBrowserIsUp) {
    const std::string folder = "C:\\作業 フォルダ";
    EXPECT_EQ(
        BrowseCallback(browser_, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(folder.c_str())), 0);
    ASSERT_EQ(messagesSeen.size(), 1u);
    EXPECT_EQ(messagesSeen[0].message, static_cast<UINT>(BFFM_SETSELECTIONA));
    EXPECT_EQ(messagesSeen[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(messagesSeen[0].text, folder);
}

TEST_F(BrowseCallbackTest, StatusLineShowsTheSelectedFoldersPath) {
    TemporaryFolder folder;
    PIDLIST_ABSOLUTE item = ILCreateFromPathA(folder.Path().c_str());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(BrowseCallback(browser_, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item), 0), 0);
    ILFree(item);
    ASSERT_EQ(messagesSeen.size(), 1u);
    EXPECT_EQ(messagesSeen[0].message, static_cast<UINT>(BFFM_SETSTATUSTEXTA));
    EXPECT_EQ(messagesSeen[0].text, folder.Path());
}

TEST_F(BrowseCallbackTest, StatusLineIsEmptyForAnItemWithoutAPath) {
    // First a folder, then the computer itself, which has no file-system path: what
    // the first lookup left must not show up again.
    TemporaryFolder folder;
    PIDLIST_ABSOLUTE real = ILCreateFromPathA(folder.Path().c_str());
    PIDLIST_ABSOLUTE computer = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer)));
    BrowseCallback(browser_, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(real), 0);
    BrowseCallback(browser_, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(computer), 0);
    ILFree(real);
    ILFree(computer);
    ASSERT_EQ(messagesSeen.size(), 2u);
    EXPECT_EQ(messagesSeen[1].message, static_cast<UINT>(BFFM_SETSTATUSTEXTA));
    EXPECT_EQ(messagesSeen[1].text, "");
}

TEST_F(BrowseCallbackTest, OtherNotificationsSendNothing) {
    EXPECT_EQ(BrowseCallback(browser_, BFFM_VALIDATEFAILEDA, 0, 0), 0);
    EXPECT_EQ(BrowseCallback(browser_, BFFM_IUNKNOWN, 0, 0), 0);
    EXPECT_TRUE(messagesSeen.empty());
}

} // namespace
