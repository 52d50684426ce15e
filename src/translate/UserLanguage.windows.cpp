/*
 * Japanese when the primary language of the user's UI language is Japanese.
 */
#include "Translate.h"

#include <windows.h>

UiLanguage UserLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? UiLanguage::Japanese
                                                                      : UiLanguage::English;
}
