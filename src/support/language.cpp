/*
 * Switches the program to German: it sets German/Germany as the default locale and installs Qt's
 * own catalogue and the editor's catalogue from Qt's translations folder.
 */
#include "support/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ladora {

QString qtTranslationsDir()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool useGermanLanguage(QCoreApplication* app)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    const QString dir = qtTranslationsDir();
    // "qt" is the catalogue of all Qt modules; "qscintilla" that of the text editor's menus.
    bool qtLoaded = false;
    for (const char* catalogue : {"qt", "qscintilla"}) {
        // Because it is parented to the application, an installed translator lives as long as the
        // application; one that fails to load or install is deleted at once.
        auto* translator = new QTranslator(app);
        if (translator->load(german, QString::fromLatin1(catalogue), QStringLiteral("_"), dir) &&
            QCoreApplication::installTranslator(translator)) {
            // Only the "qt" catalogue decides the result, so a missing editor catalogue still
            // returns true.
            qtLoaded = qtLoaded || qstrcmp(catalogue, "qt") == 0;
        } else {
            delete translator;
        }
    }
    return qtLoaded;
}

} // namespace ladora
