/*
 * Gives a plain text edit dialog-style Tab handling: Tab and Shift+Tab move focus, and an event
 * filter owned by the memo turns Ctrl+Tab into a typed tab character.
 */
#include "support/ui/memokeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace ladora {

namespace {

class CtrlTabTypesTab : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShortcutOverride arrives before KeyPress; accepting it makes Qt deliver the key to the
        // memo instead of firing a shortcut, and the following KeyPress inserts the tab.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
            return false;
        auto* memo = static_cast<QPlainTextEdit*>(watched);
        // claimed before any shortcut (a tab widget's Ctrl+Tab page switch) can take it
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // A read-only memo still swallows the key but gets no text.
        if (!memo->isReadOnly())
            memo->insertPlainText(QStringLiteral("\t"));
        return true;
    }
};

} // namespace

void tabMovesOn(QPlainTextEdit* memo)
{
    memo->setTabChangesFocus(true);
    // Parented to the memo, so the filter is deleted with it.
    memo->installEventFilter(new CtrlTabTypesTab(memo));
}

} // namespace ladora
