#pragma once
#include <QString>
#include <QStyle>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ladora {

// Pieces the editor dialogs share.

// A memo with its "autom. Zeilenumbruch" toggle below it. The toggle's state is kept in the program
// settings file under settingsKey ("Gruppe/Schlüssel").
class TWrapMemo : public QWidget
{
    Q_OBJECT
public:
    TWrapMemo(QWidget* parent, const QString& memoName, const QString& toggleName, const QString& settingsKey,
              bool wrapByDefault = true);
    QPlainTextEdit* memo() const { return m_memo; }
    QCheckBox* toggle() const { return m_toggle; }

private:
    QPlainTextEdit* m_memo;
    QCheckBox* m_toggle;
};

// A flat button with a picture and a hint ("Änderungen verwerfen", "Standardeinstellungen").
QToolButton* flatButton(QWidget* parent, const char* objectName, const QString& hint, QStyle::StandardPixmap picture);
// "Links", "Zentriert", "Rechts" with the stored values "left", "center", "right" as item data.
void fillAlignmentCombo(QComboBox* combo);
// Selects the entry of a stored value ("left", older "Links" too); none for any other value.
void setAlignment(QComboBox* combo, const QString& stored);
QString alignment(const QComboBox* combo); // empty when nothing is chosen
// "&Nehmen" (default) and "Abbruch" at the right of a row.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton** ok, QPushButton** cancel);
// A label for a field, with the field as its buddy.
QLabel* fieldLabel(const QString& text, QWidget* buddy);
// A line edit with an object name, its length limited when maxLength > 0.
QLineEdit* lineEdit(QWidget* parent, const char* objectName, int maxLength = 0);
// "Aufrufen": a web address in the browser, a template of the design with the program for it.
void openLinkTarget(const QString& text);
// Shows a page of tabs while *switching is set, so the change handler leaves it alone.
void setTabQuietly(QTabWidget* tabs, int index, bool* switching);
// A page change that must be allowed first (a save question): the tabs have moved already, so they go
// back to from while allowed() asks, and on to to when it says yes. True when they moved.
bool changeTabAllowed(QTabWidget* tabs, int from, int to, bool* switching, const std::function<bool()>& allowed);

// The length of a text column as the shop tables declare it; 0 when unknown.
int columnLength(const QString& table, const QString& column);

} // namespace ladora
