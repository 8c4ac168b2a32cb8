/*
 * Finds the HTML help file and opens its anchors in the system browser through QDesktopServices.
 * The constructor takes the first existing file, trying the install folder before the program's
 * own folder, and records itself as the current instance. Only when a file was found does it
 * register a help handler for message boxes and an application-wide event filter. F1 without
 * modifiers on any widget is turned into an anchor by topicOf; context numbers become "hc<number>"
 * anchors.
 */
#include "app/helpmodule.h"
#include "support/appstate.h"
#include "support/ui/messagebox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>
#include <QPointer>
#include <QUrl>

namespace ladora {

namespace {
// A function-local QPointer becomes null by itself when the registered instance is destroyed, so
// instance() cannot return a dangling pointer.
QPointer<TDM_Help>& current()
{
    static QPointer<TDM_Help> h;
    return h;
}
} // namespace

TDM_Help::TDM_Help(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM_Help"));
    // The installation folder is the user's own one after a system-wide install; the help stays
    // beside the program there.
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(helpFilePath()).fileName();
    for (const QString& path : {helpFilePath(), besideProgram}) {
        // The install-folder path is tried first; m_helpFile stays empty if neither path is a
        // file.
        if (m_helpFile.isEmpty() && QFileInfo(path).isFile())
            m_helpFile = path;
    }
    // A later instance replaces an earlier one.
    current() = this;
    if (available()) {
        setMessageHelpHandler([this](int id) { showContext(id); });
        // Windows other than the main window have no F1 entry of their own.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
}

TDM_Help* TDM_Help::instance()
{
    return current();
}

QString TDM_Help::helpFilePath()
{
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // completeBaseName drops only the last suffix, so a program file "ladora.exe" gives installDir
    // + "/ladora.html".
    return appState().installDir + QLatin1Char('/') + base + QLatin1String(".html");
}

bool TDM_Help::open(const QString& fragment) const
{
    if (!available())
        return false;
    QUrl url = QUrl::fromLocalFile(m_helpFile);
    // An empty fragment opens the file at its start.
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return QDesktopServices::openUrl(url);
}

bool TDM_Help::showContents() const
{
    return open({});
}

bool TDM_Help::showKeywords() const
{
    return open(QStringLiteral("stichworte"));
}

QString TDM_Help::topicOf(const QWidget* widget)
{
    // Walks up to the window and takes the first positive helpContext property; an unset property
    // reads as 0 and is skipped.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const int id = w->property("helpContext").toInt();
        if (id > 0)
            return QStringLiteral("hc%1").arg(id);
        if (w->isWindow())
            break;
    }
    if (!widget)
        return {};
    // Without a number, the window's class name is used without its namespace:
    // "ladora::TShopTypForm" gives "TShopTypForm".
    const QString cls = QString::fromLatin1(widget->window()->metaObject()->className());
    return cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
}

bool TDM_Help::showTopicOf(const QWidget* widget) const
{
    return open(topicOf(widget));
}

bool TDM_Help::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain F1 is taken and consumed; F1 with modifiers and all other keys pass on.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            showTopicOf(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TDM_Help::showContext(int helpId) const
{
    // Numbers of 0 or less open the file at its start.
    return open(helpId > 0 ? QStringLiteral("hc%1").arg(helpId) : QString());
}

} // namespace ladora
