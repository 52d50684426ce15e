/*
 * Keeps the process's language and an optional lookup function in atomics, so any thread reads a
 * whole value. Translate sends each text through the lookup function when one is set, otherwise
 * through an English table built on first use from EnglishTexts and keyed by context plus source.
 * Substitute fills numbered placeholders.
 */
#include "Translate.h"

#include <atomic>
#include <unordered_map>

namespace {

// Starts as Japanese, so TableLookup returns each source until UseLanguage picks English.
std::atomic<UiLanguage> currentLanguage{UiLanguage::Japanese};
std::atomic<TextLookup> currentLookup{nullptr};

// Context and source joined by a byte that neither holds, as one key.
std::string Key(const char* context, const char* source) {
    std::string key(context);
    key += '\x04';
    key += source;
    return key;
}

const std::unordered_map<std::string, const char*>& EnglishByKey() {
    // Built once, on the first English lookup. For a duplicate context and source, emplace keeps
    // the first entry.
    static const std::unordered_map<std::string, const char*> map = [] {
        std::unordered_map<std::string, const char*> built;
        const TranslationTable table = EnglishTexts();
        for (std::size_t i = 0; i < table.Count; ++i) {
            const TranslationEntry& entry = table.Entries[i];
            built.emplace(Key(entry.Context, entry.Source), entry.Translation);
        }
        return built;
    }();
    return map;
}

const char* TableLookup(const char* context, const char* source) {
    // In Japanese the source is the text, so the table is never built.
    if (currentLanguage.load() != UiLanguage::English)
        return source;
    const auto& map = EnglishByKey();
    const auto found = map.find(Key(context, source));
    return found == map.end() ? source : found->second;
}

} // namespace

void UseLanguage(UiLanguage language) {
    currentLanguage.store(language);
}

UiLanguage CurrentLanguage() {
    return currentLanguage.load();
}

void UseTextLookup(TextLookup lookup) {
    currentLookup.store(lookup);
}

const char* Translate(const char* context, const char* source) {
    // A null or empty source comes back as it is, before any lookup.
    if (!source || !*source)
        return source;
    // A set lookup replaces the table whatever the language, so the toolkit's files decide.
    if (const TextLookup lookup = currentLookup.load())
        return lookup(context, source);
    return TableLookup(context, source);
}

std::string Substitute(const char* pattern, std::initializer_list<std::string> values) {
    std::string result;
    for (const char* p = pattern; *p; ++p) {
        // A '%' at the end reads the terminator as p[1], which is no digit, so the '%' is copied.
        const bool placeholder = p[0] == '%' && p[1] >= '1' && p[1] <= '9';
        const std::size_t index = placeholder ? std::size_t(p[1] - '1') : 0;
        // A placeholder with no value stays as written. With "%2 of %1" and {"a","b"} the result
        // is "b of a", and "%3" stays "%3".
        if (placeholder && index < values.size()) {
            result += *(values.begin() + index);
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}
