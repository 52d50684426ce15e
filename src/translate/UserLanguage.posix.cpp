#include "Translate.h"

#include <cstdlib>
#include <cstring>

UiLanguage UserLanguage() {
    // The order in which the C library chooses the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::strncmp(value, "ja", 2) == 0 ? UiLanguage::Japanese : UiLanguage::English;
    }
    return UiLanguage::English;
}
