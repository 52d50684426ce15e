#pragma once
// The window's language, chosen once at start: the program's texts through its translation
// file (velbrask_en.qm, built from translations/velbrask_en.ts and held in the program's
// resources) and the toolkit's own words through the toolkit's translations.
#include "Translate.h"

class QCoreApplication;

// Sets up `language` for the whole process, before the window is built. Japanese keeps the
// source texts and loads the toolkit's Japanese; English loads the program's translation
// file, the toolkit speaking English by itself. False when a translation file is missing
// (its texts then stay as they are).
bool InstallInterfaceLanguage(QCoreApplication& application, UiLanguage language);
