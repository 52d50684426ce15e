#pragma once
// The toolkit's own words (file dialogs, standard buttons, context menus) in Japanese,
// like the program's own texts.
class QCoreApplication;

// Loads the toolkit's Japanese translations into `application`; false when they are not
// installed (the toolkit's words then stay English).
bool InstallToolkitTranslations(QCoreApplication& application);
