/*
 * Small builders and helpers shared by the editor dialogs: buttons, labels, line edits, alignment
 * combos, a memo with a wrap toggle, link opening, tab switching that waits for a question, and
 * column lengths from the shop schema.
 */
#include "editors/dialogparts.h"

#include "data/schema.h"
#include "editors/core/editorplaces.h"
#include "editors/core/linkrecords.h"
#include "generator/links.h"
#include "support/tools.h"
#include "support/ui/memokeys.h"
#include "support/ui/opendocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ladora {

TWrapMemo::TWrapMemo(QWidget* parent, const QString& memoName, const QString& toggleName, const QString& settingsKey,
                     bool wrapByDefault)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(memoName);
    m_memo->setMinimumHeight(44);
    tabMovesOn(m_memo);
    m_toggle = new QCheckBox(QStringLiteral("autom. Zeilenumbruch"), this);
    m_toggle->setObjectName(toggleName);
    // Read once when built; a missing key uses wrapByDefault.
    m_toggle->setChecked(
        QSettings(settingsFilePath(), QSettings::IniFormat).value(settingsKey, wrapByDefault).toBool());
    const auto apply = [this](bool on) {
        m_memo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    };
    apply(m_toggle->isChecked());
    // Each toggle applies the wrap mode and writes the setting to the file at once.
    connect(m_toggle, &QCheckBox::toggled, this, [apply, settingsKey](bool on) {
        apply(on);
        QSettings(settingsFilePath(), QSettings::IniFormat).setValue(settingsKey, on);
    });
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_toggle);
    // Focusing the widget focuses the memo, so labels and tab order reach the text.
    setFocusProxy(m_memo);
}

QToolButton* flatButton(QWidget* parent, const char* objectName, const QString& hint, QStyle::StandardPixmap picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // The icon comes from parent's style, so parent must not be null.
    b->setIcon(parent->style()->standardIcon(picture));
    return b;
}

void fillAlignmentCombo(QComboBox* combo)
{
    combo->addItem(QStringLiteral("Links"), QStringLiteral("left"));
    combo->addItem(QStringLiteral("Zentriert"), QStringLiteral("center"));
    combo->addItem(QStringLiteral("Rechts"), QStringLiteral("right"));
}

void setAlignment(QComboBox* combo, const QString& stored)
{
    combo->setCurrentIndex(alignmentIndex(stored));
}

QString alignment(const QComboBox* combo)
{
    return alignmentValue(combo->currentIndex());
}

// OK is the default button and Abbruch isn't auto-default, so Enter presses OK.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel)
{
    *ok = new QPushButton(QStringLiteral("&Nehmen"), parent);
    (*ok)->setObjectName(QStringLiteral("OkBtn"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(QStringLiteral("Abbruch"), parent);
    (*cancel)->setObjectName(QStringLiteral("CancelBtn"));
    (*cancel)->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}

QLabel* fieldLabel(const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, buddy->parentWidget());
    l->setBuddy(buddy);
    return l;
}

QLineEdit* lineEdit(QWidget* parent, const char* objectName, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    // A maxLength of 0 or less keeps QLineEdit's default limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

void openLinkTarget(const QString& text)
{
    const TemplatePlaces places = editorPlaces();
    // Text that isn't a link target does nothing; the address is built from the trimmed text.
    if (isLinkTarget(places, text))
        openDocument(linkAddress(places, text.trimmed()));
}

void setTabQuietly(QTabWidget* tabs, int index, bool* switching)
{
    *switching = true;
    // A directly connected change handler runs during setCurrentIndex, while the flag is still
    // set.
    tabs->setCurrentIndex(index);
    *switching = false;
}

bool changeTabAllowed(QTabWidget* tabs, int from, int to, bool* switching, const std::function<bool()>& allowed)
{
    // Back to from first, so the question is asked with the old page showing; a no leaves it
    // there.
    setTabQuietly(tabs, from, switching);
    if (!allowed())
        return false;
    setTabQuietly(tabs, to, switching);
    return true;
}

int columnLength(const QString& table, const QString& column)
{
    // Only text columns have a length here; an unknown table or column, or any other kind, gives
    // 0.
    if (const TableDef* t = shopTableDef(table))
        if (const ColumnDef* c = t->column(column); c && c->kind == ColumnKind::Text)
            return c->length;
    return 0;
}

} // namespace ladora
