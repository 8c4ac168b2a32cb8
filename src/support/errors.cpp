#include "support/errors.h"
#include "support/messages.h"

namespace ladora {

QString socketErrorText(int code, const QString& text)
{
    return QString::fromLatin1(kResSocketError).arg(code).arg(text);
}

QString errorDisplayText(const QString& message)
{
    if (message.isEmpty() || message == QLatin1String(kResConnectionClosed))
        return {};
    const QString lower = message.toLower();
    if (message.startsWith(socketErrorText(0, {})) || message.startsWith(socketErrorText(10054, {})) ||
        lower.startsWith(QLatin1String("termination connection")) ||
        lower.startsWith(QLatin1String("terminating connection")))
        return QString::fromLatin1(kResConnectionLost);
    if (message.startsWith(QLatin1String("Indexfehler")))
        return QString::fromLatin1(kResDuplicateRecord);
    return message;
}

void showError(const QString& message)
{
    const QString text = errorDisplayText(message);
    if (!text.isEmpty())
        ladora::message(text, MsgType::Error);
}

void showError(const std::exception& error)
{
    showError(QString::fromUtf8(error.what()));
}

bool runShowingErrors(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        showError(e);
    } catch (...) {
        showError(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

} // namespace ladora
