// The shell's folder browser shown for real: it opens on the given folder, its status
// line shows the selection's path, and OK gives that folder.
#include "FolderBrowser.h"
#include "DialogScript.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    std::vector<std::string> texts;
    DialogScript script({[&] {
        const HWND browser = FindBrowser();
        if (browser == nullptr)
            return false;
        texts = ControlTexts(browser);
        Click(browser, IDOK);
        return true;
    }});
    std::string chosen = folder;
    ASSERT_TRUE(BrowseForFolder(chosen));
    EXPECT_EQ(chosen, folder);
    EXPECT_TRUE(Contains(texts, folder)) << "the status line shows the selection's path";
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

} // namespace
