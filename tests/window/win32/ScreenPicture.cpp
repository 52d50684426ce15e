/*
 * Copies a rectangle of the screen into memory through GDI and can write it out as a 24-bit BMP
 * file. ScreenPixels and SaveScreenPicture both take their header from PictureHeader, so the saved
 * header always matches the pixel rows.
 */
#include "ScreenPicture.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// A positive height makes the rows bottom up, and 24 bits with BI_RGB means three uncompressed
// bytes per pixel.
BITMAPINFOHEADER PictureHeader(const RECT& area) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = area.right - area.left;
    header.biHeight = area.bottom - area.top;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return header;
}

} // namespace

std::vector<char> ScreenPixels(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return {};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    // The old object is kept so the bitmap can be deselected again, because GetDIBits needs it out
    // of any device context.
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied =
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != FALSE;
    SelectObject(memory, old);

    // Rows bottom up, each padded to four bytes, as a BMP file keeps them.
    BITMAPINFOHEADER header = PictureHeader(area);
    // For example, a width of 5 gives 15 bytes, which rounds up to 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    std::vector<char> pixels(rowBytes * static_cast<std::size_t>(height));
    const bool read = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) == height;
    // The GDI objects are freed before the failure check, so neither path leaks them.
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied || !read)
        return {};
    return pixels;
}

bool SaveScreenPicture(const RECT& area, const std::string& path) {
    const std::vector<char> pixels = ScreenPixels(area);
    if (pixels.empty())
        return false;
    const BITMAPINFOHEADER header = PictureHeader(area);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    // The pixels start after the 14-byte file header and the 40-byte info header, at byte 54.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}
