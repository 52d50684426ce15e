#include "FolderBrowser.h"

#include "Translate.h"

#include <objbase.h>
#include <shlobj.h>

const char* const FolderBrowserPrompt = "フォルダを選択してください。";

namespace {

// The shell's browser wants COM on its thread; initialised for the call when the thread
// has not done so already.
class ComForThisCall {
  public:
    ComForThisCall()
        : initialised_(SUCCEEDED(
              CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComForThisCall() {
        if (initialised_)
            CoUninitialize();
    }
    ComForThisCall(const ComForThisCall&) = delete;
    ComForThisCall& operator=(const ComForThisCall&) = delete;

  private:
    bool initialised_;
};

// The shell's allocator, released on every way out.
class ShellAllocator {
  public:
    ShellAllocator() {
        if (FAILED(SHGetMalloc(&malloc_)))
            malloc_ = nullptr;
    }
    ~ShellAllocator() {
        if (malloc_ != nullptr)
            malloc_->Release();
    }
    ShellAllocator(const ShellAllocator&) = delete;
    ShellAllocator& operator=(const ShellAllocator&) = delete;

    IMalloc* Get() const { return malloc_; }

  private:
    IMalloc* malloc_ = nullptr;
};

// A block of the shell's allocator, given back to it at the end.
class ShellBlock {
  public:
    ShellBlock(IMalloc* malloc, void* block) : malloc_(malloc), block_(block) {}
    ~ShellBlock() {
        if (block_ != nullptr)
            malloc_->Free(block_);
    }
    ShellBlock(const ShellBlock&) = delete;
    ShellBlock& operator=(const ShellBlock&) = delete;

    void* Get() const { return block_; }

  private:
    IMalloc* malloc_;
    void* block_;
};

} // namespace

int CALLBACK BrowseCallback(HWND browser, UINT notification, LPARAM value, LPARAM data) {
    switch (notification) {
    case BFFM_INITIALIZED:
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
        break;
    case BFFM_SELCHANGED: {
        char path[MAX_PATH + 1] = {};
        // An item of the shell without a file-system path shows an empty line rather
        // than whatever the lookup left behind.
        if (!SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(value), path))
            path[0] = '\0';
        SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
        break;
    }
    default:
        break;
    }
    return 0;
}

bool BrowseForFolder(std::string& folder) {
    const ComForThisCall com;
    const ShellAllocator allocator;
    if (allocator.Get() == nullptr)
        return false;

    char displayName[MAX_PATH + 1] = {};
    BROWSEINFOA description{};
    description.hwndOwner = GetActiveWindow();
    description.pidlRoot = nullptr;
    description.pszDisplayName = displayName;
    description.lpszTitle = Translate(kTextContext, FolderBrowserPrompt);
    description.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    description.lpfn = BrowseCallback;
    description.lParam = reinterpret_cast<LPARAM>(folder.c_str());
    description.iImage = 0;

    const ShellBlock chosen(allocator.Get(), SHBrowseForFolderA(&description));
    if (chosen.Get() == nullptr)
        return false;
    const ShellBlock path(allocator.Get(), allocator.Get()->Alloc(MAX_PATH));
    if (path.Get() == nullptr)
        return false;
    char* pathText = static_cast<char*>(path.Get());
    // Confirmed, but without a path to enter: the field keeps its text.
    if (!SHGetPathFromIDListA(static_cast<PCIDLIST_ABSOLUTE>(chosen.Get()), pathText) ||
        pathText[0] == '\0')
        return false;
    folder.assign(pathText);
    return true;
}
