/*
 * Starts COM on the constructing thread and obtains the accessibility property service. Name and
 * Describe convert ANSI text to UTF-16 and hand it to that service for a window's client object or
 * one of its children. The destructor releases the service before uninitialising COM, and
 * uninitialises only if the start succeeded.
 */
#include <initguid.h> // the annotation service's identifiers are defined here

#include "AccessibleNames.h"

#include <vector>

// SUCCEEDED also holds when COM was already started on this thread, and each such success needs
// its own CoUninitialize.
AccessibleNames::AccessibleNames()
    : comStarted_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
    void* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &services)))
        services_ = static_cast<IAccPropServices*>(services);
}

AccessibleNames::~AccessibleNames() {
    if (services_)
        services_->Release();
    if (comStarted_)
        CoUninitialize();
}

void AccessibleNames::Name(HWND window, const std::string& name, LONG child) {
    Set(window, child, PROPID_ACC_NAME, name);
}

void AccessibleNames::Describe(HWND window, const std::string& description, LONG child) {
    Set(window, child, PROPID_ACC_DESCRIPTION, description);
}

void AccessibleNames::Set(HWND window, LONG child, const MSAAPROPID& property,
                          const std::string& text) {
    // Without the service or a window, the call does nothing.
    if (!services_ || !window)
        return;
    // With -1 as the length, the size returned includes the terminating null, so `wide` ends in
    // one; 0 means the conversion failed.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return;
    std::vector<wchar_t> wide(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    // A failure (a system without annotations) leaves the system's own name.
    services_->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), static_cast<DWORD>(child),
                              property, wide.data());
}
