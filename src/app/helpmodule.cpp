#include "app/helpmodule.h"
#include "support/appstate.h"
#include "support/ui/messagebox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace ladora {

namespace {
QPointer<TDM_Help>& current()
{
    static QPointer<TDM_Help> h;
    return h;
}
} // namespace

TDM_Help::TDM_Help(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM_Help"));
    const QString path = helpFilePath();
    if (QFileInfo(path).isFile())
        m_helpFile = path;
    current() = this;
    if (available())
        setMessageHelpHandler([this](int id) { showContext(id); });
}

TDM_Help* TDM_Help::instance()
{
    return current();
}

QString TDM_Help::helpFilePath()
{
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return appState().installDir + QLatin1Char('/') + base + QLatin1String(".html");
}

bool TDM_Help::open(const QString& fragment) const
{
    if (!available())
        return false;
    QUrl url = QUrl::fromLocalFile(m_helpFile);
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

bool TDM_Help::showContext(int helpId) const
{
    return open(helpId > 0 ? QStringLiteral("hc%1").arg(helpId) : QString());
}

} // namespace ladora
