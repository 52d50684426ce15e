#include "InterfaceLanguage.h"

#include "ToolkitTranslations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <map>
#include <mutex>
#include <string>

namespace {

// The logic asks for bytes that live as long as the process; the toolkit answers with a
// QString each time. Each translation is kept once, as UTF-8.
const char* QtLookup(const char* context, const char* source) {
    static std::mutex guard;
    static std::map<std::string, std::string> kept;
    const QString translated = QCoreApplication::translate(context, source);
    const std::lock_guard<std::mutex> lock(guard);
    std::string key = std::string(context) + '\x04' + source;
    auto found = kept.find(key);
    if (found == kept.end())
        found = kept.emplace(std::move(key), translated.toStdString()).first;
    return found->second.c_str();
}

} // namespace

bool InstallInterfaceLanguage(QCoreApplication& application, UiLanguage language) {
    UseLanguage(language);
    if (language == UiLanguage::Japanese)
        return InstallToolkitTranslations(application);
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/i18n/velbrask_en.qm"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    UseTextLookup(&QtLookup);
    return true;
}
