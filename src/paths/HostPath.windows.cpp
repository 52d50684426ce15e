// Path rules of the machine the program runs on: Windows names, made full by the system,
// which alone knows the current folder of every drive (a name such as D:in.txt needs it).
#include "PathRules.h"

#include <string>
#include <windows.h>

PathStyle HostPathStyle() {
    return PathStyle::Windows;
}

namespace {

// Calls `fill(buffer, size)` with ever larger buffers until the text fits: the system
// functions give the size they need when the buffer is too small, and the length of the
// text otherwise. No fixed limit of 260 bytes.
template <typename Fill> std::string GrowingText(Fill fill) {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD result = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (result == 0)
            return {};
        if (result < buffer.size()) {
            buffer.resize(result);
            return buffer;
        }
        buffer.resize(result + 1);
    }
}

} // namespace

std::string CurrentDirectory() {
    return GrowingText([](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); });
}

namespace {

std::wstring Wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Ansi(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// The ANSI function stops at MAX_PATH; a longer name goes through the wide one, converted
// at the edge, so no name is cut or lost.
std::string LongFullPathName(const std::string& name) {
    const std::wstring wide = Wide(name);
    std::wstring buffer(wide.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD result = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()),
                                              buffer.data(), nullptr);
        if (result == 0)
            return {};
        if (result < buffer.size()) {
            buffer.resize(result);
            return Ansi(buffer);
        }
        buffer.resize(result + 1);
    }
}

} // namespace

std::string ExpandPath(const std::string& name) {
    if (name.empty())
        return {};
    const std::string full = GrowingText([&name](char* buffer, DWORD size) {
        return GetFullPathNameA(name.c_str(), size, buffer, nullptr);
    });
    return full.empty() ? LongFullPathName(name) : full;
}
