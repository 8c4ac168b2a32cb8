// Build tool: makes the shop templates of the installation (global/db/empty, global/db/demoshop)
// from the sources in tools/shoptemplates, so the repository carries no binary database or picture.
//   mkshoptemplate <source folder> <target folder>
#include "templatebuilder.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Pictures are drawn with fonts, which needs a GUI application; no display is involved.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "Aufruf: mkshoptemplate <Quellordner> <Zielordner>\n";
        return 2;
    }
    QString error;
    if (!ladora::tmpl::buildTemplate(args.at(1), args.at(2), &error)) {
        err << "mkshoptemplate: " << error << "\n";
        return 1;
    }
    return 0;
}
