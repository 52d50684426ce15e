#pragma once
// The user's language and every text the user reads in it. Texts are written in Japanese in
// the code (the source texts) and marked with VT_, which scripts/check-translations finds;
// translations/velbrask_en.ts holds their English. Settings files, command lines and
// outputs never pass through here.
#include <initializer_list>
#include <string>

enum class UiLanguage { Japanese, English };

// The language the user reads: Japanese when the user's locale (Linux: the first of LC_ALL,
// LC_MESSAGES, LANG that is set) or UI language (Windows) is Japanese, English otherwise.
UiLanguage UserLanguage();

// Chooses the texts of the whole process, once at start before the first text is asked
// for: English from the table built from the .ts, or the source texts. Until it is called
// every text is its source.
void UseLanguage(UiLanguage language);
UiLanguage CurrentLanguage();

// A toolkit's own translation files in place of the built-in table (the Qt window loads the
// .ts compiled to .qm). The function returns the translation of `source`, or `source` itself;
// what it returns must stay valid for the life of the process.
using TextLookup = const char* (*)(const char* context, const char* source);
void UseTextLookup(TextLookup lookup);

// `source` in the current language (`source` itself when it has no translation).
const char* Translate(const char* context, const char* source);

// The one context of every marked text.
inline constexpr char kTextContext[] = "Velbrask";

// Marks a user-visible text and gives it in the current language.
#define VT_(source) Translate(kTextContext, source)

// `pattern` with %1 ... %9 replaced by `values` in order; word order differs between the
// languages, so a message is one pattern rather than pieces joined.
std::string Substitute(const char* pattern, std::initializer_list<std::string> values);

// One entry of the table generated from the .ts.
struct TranslationEntry {
    const char* Context;
    const char* Source;
    const char* Translation;
};
struct TranslationTable {
    const TranslationEntry* Entries;
    std::size_t Count;
};
TranslationTable EnglishTexts();
