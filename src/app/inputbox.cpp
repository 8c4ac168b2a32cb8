/*
 * Wraps the Qt text input dialog behind a first-in, first-out queue of prepared answers. While the
 * queue holds entries, inputQuery takes the next one instead of showing a dialog, and a null entry
 * counts as cancelled.
 */
#include "app/inputbox.h"

#include <QInputDialog>
#include <QQueue>

namespace ladora {

namespace {
QQueue<QString>& queued()
{
    static QQueue<QString> q;
    return q;
}
} // namespace

void setNextInput(const QString& text)
{
    queued().enqueue(text);
}

void clearNextInputs()
{
    queued().clear();
}

bool inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString* value)
{
    if (!queued().isEmpty()) {
        const QString next = queued().dequeue();
        if (next.isNull())
            return false;
        *value = next;
        return true;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, *value, &ok);
    if (ok)
        *value = text;
    return ok;
}

} // namespace ladora
