#pragma once
// Names and descriptions for screen readers where a control's own text does not say what
// it is (the "..." buttons, the フルパス check boxes, the status bar's parts), given through
// the system's annotation service for standard accessible objects.
// Where the service is missing, the controls keep the names the system gives them.
#include <windows.h>

#include <oleacc.h>

#include <string>

class AccessibleNames {
  public:
    AccessibleNames();
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // The name of `window`'s client object, or of its child `child` (a status bar's part is
    // child 1 + its number); texts in the ANSI code page.
    void Name(HWND window, const std::string& name, LONG child = CHILDID_SELF);
    void Describe(HWND window, const std::string& description, LONG child = CHILDID_SELF);

  private:
    void Set(HWND window, LONG child, const MSAAPROPID& property, const std::string& text);

    bool comStarted_ = false;
    IAccPropServices* services_ = nullptr;
};
