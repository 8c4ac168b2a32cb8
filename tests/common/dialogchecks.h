#pragma once
// Checks every dialog test can run on its window at the default size:
//   - textsFit(window): no label, button, check box, radio button or group box title is cut, and none
//     lies partly outside the window; every page of every tab widget is visited.
//   - tabOrder(window, {{"from", "to"}, ...}): Tab pressed in "from" moves the focus to "to".
// Both return a list of readable failures (empty when all is well), so a test writes
//   const QStringList cut = ladora::test::textsFit(&dialog);
//   QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <utility>

namespace ladora::test {

namespace detail {

inline QString describe(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

// The text as it is drawn: mnemonic ampersands dropped, "&&" kept as one.
inline QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QChar(0xE000));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

inline int textWidth(const QWidget* w, const QString& text)
{
    int widest = 0;
    for (const QString& line : shownText(text).split(QLatin1Char('\n')))
        widest = qMax(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// Scroll areas may hold more than they show; a widget inside one only has to fit its content widget.
inline bool insideScrollArea(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// The part of the widget its ancestors let show, in the widget's own coordinates.
inline QRect visiblePart(const QWidget* w, const QWidget* window)
{
    QRect r = w->rect();
    QPoint offset(0, 0);
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        offset += child->pos();
        r &= p->rect().translated(-offset);
        if (p == window || qobject_cast<const QScrollArea*>(p))
            break;
        child = p;
    }
    return r;
}

inline void checkWidget(QWidget* w, QWidget* window, QSet<QString>* failures)
{
    QString problem;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return;
        const QRect inner =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                problem = QStringLiteral("needs %1 px height, has %2")
                              .arg(label->heightForWidth(label->width()))
                              .arg(label->height());
        } else {
            int needed = 0;
            if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(label->text());
                needed = int(std::ceil(doc.idealWidth()));
            } else {
                needed = textWidth(label, label->text());
            }
            if (label->indent() > 0)
                needed += label->indent();
            if (needed > inner.width())
                problem = QStringLiteral("needs %1 px, has %2").arg(needed).arg(inner.width());
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty())
            return;
        int available = 0;
        int needed = textWidth(button, button->text());
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        if (qobject_cast<QCheckBox*>(button)) {
            available = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, button).width();
        } else if (qobject_cast<QRadioButton*>(button)) {
            available = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, button).width();
        } else if (qobject_cast<QPushButton*>(button)) {
            available = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
        } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            available = button->contentsRect().width();
        } else {
            available = button->contentsRect().width();
        }
        if (needed > available)
            problem = QStringLiteral("needs %1 px, has %2").arg(needed).arg(available);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (box->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const int needed = textWidth(box, box->title());
        if (label.left() < 0 || label.left() + needed > box->width())
            problem = QStringLiteral("title needs %1 px from x=%2, box is %3 wide")
                          .arg(needed)
                          .arg(label.left())
                          .arg(box->width());
    } else {
        return;
    }
    if (problem.isEmpty() && !insideScrollArea(w, window) && visiblePart(w, window) != w->rect()) {
        const QRect shown = visiblePart(w, window);
        problem = QStringLiteral("only %1x%2 of %3x%4 inside the window")
                      .arg(shown.width())
                      .arg(shown.height())
                      .arg(w->width())
                      .arg(w->height());
    }
    if (!problem.isEmpty()) {
        const QString text = qobject_cast<QGroupBox*>(w)         ? qobject_cast<QGroupBox*>(w)->title()
                             : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                 : qobject_cast<QLabel*>(w)->text();
        failures->insert(QStringLiteral("%1 \"%2\": %3").arg(describe(w), shownText(text), problem));
    }
}

inline bool shown(QWidget* window)
{
    if (!window->isVisible())
        window->show();
    return QTest::qWaitForWindowExposed(window);
}

inline void checkVisible(QWidget* window, QSet<QString>* failures)
{
    QApplication::processEvents();
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && w->window() == window)
            checkWidget(w, window, failures);
}

// Brings the page that holds w to the front in every enclosing tab or stacked widget.
inline void revealPage(QWidget* w, QWidget* window)
{
    for (QWidget* child = w; child && child != window; child = child->parentWidget()) {
        QWidget* p = child->parentWidget();
        if (!p)
            break;
        // a tab widget's pages sit in its inner stacked widget
        if (auto* stack = qobject_cast<QStackedWidget*>(p); stack && stack->indexOf(child) >= 0) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
            else
                stack->setCurrentWidget(child);
        }
    }
}

} // namespace detail

// Shows the window when it is not shown yet (its size is left as it is: the default size) and
// reports every cut text, on every page of its tab widgets.
inline QStringList textsFit(QWidget* window)
{
    QSet<QString> failures;
    if (!detail::shown(window))
        return {QStringLiteral("%1 is not shown").arg(detail::describe(window))};
    detail::checkVisible(window, &failures);
    QList<QStackedWidget*> stacks = window->findChildren<QStackedWidget*>();
    for (QStackedWidget* stack : stacks) {
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        const int keep = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            detail::revealPage(stack->widget(i), window);
            detail::checkVisible(window, &failures);
        }
        if (tabs)
            tabs->setCurrentIndex(keep);
        else
            stack->setCurrentIndex(keep);
    }
    detail::checkVisible(window, &failures);
    QStringList list(failures.begin(), failures.end());
    list.sort();
    return list;
}

// Each pair names two widgets by object name: Tab pressed in the first must move the focus into the
// second (or into its focus proxy or a child, as with spin boxes and editable combo boxes). The pages
// that hold the first widget are brought to the front.
inline QStringList tabOrder(QWidget* window, const QList<std::pair<const char*, const char*>>& pairs)
{
    if (!detail::shown(window))
        return {QStringLiteral("%1 is not shown").arg(detail::describe(window))};
    // Tab works on the window's own focus widget, active or not; activation only makes it real.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, 1000))
        qInfo("%s did not become active", qPrintable(detail::describe(window)));
    QStringList failures;
    for (const auto& [fromName, toName] : pairs) {
        QWidget* from = window->findChild<QWidget*>(QLatin1String(fromName));
        QWidget* to = window->findChild<QWidget*>(QLatin1String(toName));
        if (!from || !to) {
            failures << QStringLiteral("%1 -> %2: widget missing").arg(QLatin1String(fromName), QLatin1String(toName));
            continue;
        }
        detail::revealPage(from, window);
        QApplication::processEvents();
        from->setFocus(Qt::TabFocusReason);
        QWidget* focused = window->focusWidget();
        if (!focused || (focused != from && !from->isAncestorOf(focused))) {
            failures << QStringLiteral("%1 takes no focus").arg(QLatin1String(fromName));
            continue;
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        QWidget* now = window->focusWidget();
        if (!now || (now != to && !to->isAncestorOf(now) && now->focusProxy() != to && to->focusProxy() != now))
            failures << QStringLiteral("Tab in %1 goes to %2, not to %3")
                            .arg(QLatin1String(fromName), now ? detail::describe(now) : QStringLiteral("nothing"),
                                 QLatin1String(toName));
    }
    return failures;
}

} // namespace ladora::test
