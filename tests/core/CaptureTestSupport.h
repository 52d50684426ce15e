#pragma once
// What the output capture's tests share: a text full of line breaks of every kind, and a
// temporary folder of the test's own standing in for the system's.
#include "OutputCapture.h"
#include "TestSupport.h"

#include <string>

inline std::string Captured(const OutputCapture& capture) {
    return capture.Text();
}

// Bytes of every value with many CR, LF and CR LF among them.
inline std::string MixedText(std::size_t size) {
    std::string text = Pattern(size);
    for (std::size_t i = 0; i + 1 < size; i += 7)
        text[i] = (i / 7) % 3 == 0 ? '\r' : (i / 7) % 3 == 1 ? '\n' : text[i];
    for (std::size_t i = 3; i + 1 < size; i += 29) {
        text[i] = '\r';
        text[i + 1] = '\n';
    }
    return text;
}

// The system's temporary folder is a fresh folder of the test's own.
class CaptureFolder {
  public:
    CaptureFolder() { UseTemporaryFolder(folder_.Path()); }
    const std::string& Path() const { return folder_.Path(); }

  private:
    EnvironmentKeeper keeper_{kTemporaryFolderVariable};
    TemporaryFolder folder_;
};
