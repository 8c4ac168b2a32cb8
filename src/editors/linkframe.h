#pragma once
#include "editors/core/infolinks.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ladora {

class TExternPage;
class TMetaTagsPanel;

// The controls of one page of the link page editor: the common frame (link text, presentation,
// visibility, internal or external page) and what the kind adds (contact form and result windows,
// imprint address, home page meta tags, the own links' navigator).
class TLinkFrame : public QWidget
{
    Q_OBJECT
public:
    TLinkFrame(QWidget* parent, int kennung);
    int kennung() const { return m_kennung; }

    void showLink(const LinkRecord& link);
    // The controls into the record; a popup size that cannot be read is refused.
    SetupProblem take(LinkRecord* link) const;
    void showContactWindows(const LinkRecord& sent, const LinkRecord& failed);
    void takeContactWindows(LinkRecord* sent, LinkRecord* failed) const;
    void showMenuImage(const QString& reference);
    // The control that a refusal names; its pages are brought to the front.
    QWidget* revealField(const QString& field);
    // Without a row (an own link page without links) only the navigator works.
    void setEditable(bool on);
    // The picture the preview shows for what is in front (empty: none).
    QString previewPicture() const;

    QLineEdit* LinktextEdit = nullptr;
    QLabel* MenuImage = nullptr;
    QPushButton* DarstellungBtn = nullptr;
    QCheckBox* SichtbarCheck = nullptr;
    QCheckBox* ExternCheck = nullptr;
    QCheckBox* InfofensterCheck = nullptr;
    QTabWidget* InnerPages = nullptr; // "Intern", "Extern"
    QTabWidget* ContactPages = nullptr;
    QLineEdit* BezeichnungEdit = nullptr;
    QLineEdit* UntertitelEdit = nullptr;
    QLineEdit* AbbildungEdit = nullptr;
    QComboBox* AusrichtungCombo = nullptr;
    QPlainTextEdit* BeschreibungEdit = nullptr;
    QToolButton* ZusatzdesignBtn = nullptr;
    TExternPage* ExternPage = nullptr;
    // Contact: the form's script and address; the two result windows.
    QLineEdit* ScriptEdit = nullptr;
    QPushButton* ScriptCallBtn = nullptr;
    QLineEdit* MailEdit = nullptr;
    QLineEdit* WindowLines[2][3] = {}; // heading, subtitle, picture of kinds 50 and 60
    QComboBox* WindowAlign[2] = {};
    QPlainTextEdit* WindowText[2] = {};
    // Imprint address by column name.
    QHash<QString, QLineEdit*> address;
    // Home page.
    TMetaTagsPanel* MetaChoice = nullptr; // 2 "* Definieren", 3 "Keine"
    QPlainTextEdit* MetatagsEdit = nullptr;
    QPushButton* MetatagGeneratorBtn = nullptr;
    QToolButton* NoHinweiseCheck = nullptr;
    // Navigator (own links: all buttons; other pages: cancel only) and the list of own links.
    QToolButton* NavButtons[8] = {}; // first, prior, next, last, insert, delete, post, cancel
    QPushButton* ListBtn = nullptr;

signals:
    void changed();
    void navigate(int button); // index into NavButtons
    void listRequested();
    void presentationRequested();
    void metatagsRequested();
    void pictureRequested(QLineEdit* target);
    void externToggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildNavigator();
    QWidget* buildInternPage();
    QWidget* textsPage(QWidget* parent);
    QWidget* windowPage(QWidget* parent, int index);
    void updateStates();

    int m_kennung;
    bool m_filling = false;
};

} // namespace ladora
