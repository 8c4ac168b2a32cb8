#pragma once
#include <QString>

class QCoreApplication;

namespace ladora {

// German for everything Qt itself says (standard buttons, file dialogs, input boxes, context menus of
// text fields and the text editor) and German number and date forms. Returns false, and leaves Qt's
// English texts, when Qt's German catalogue is not installed (Debian: qt6-translations-l10n).
bool useGermanLanguage(QCoreApplication* app);

// Folder of Qt's translation catalogues.
QString qtTranslationsDir();

} // namespace ladora
