#pragma once
#include "design/popupsettings.h"
#include "editors/core/shopsetup.h"

#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ladora {

// The category editor and the link page editor share the page "Extern" and the menu entry's
// presentation; these are the widgets they share.

// The head of a category or link page: "Linktext:" with the menu entry's picture and "Darstellung"
// (and what the page puts between), below it the visibility box, "Externe Seite öffnen" and the info
// window box.
struct TLinkHead
{
    QLineEdit* NameEdit = nullptr;
    QLabel* MenuImage = nullptr;
    QPushButton* DarstellungBtn = nullptr;
    QCheckBox* VisibleCheck = nullptr;
    QCheckBox* ExternCheck = nullptr;
    QCheckBox* InfofensterCheck = nullptr;
    QGridLayout* layout = nullptr;
};
TLinkHead linkHead(QWidget* parent, const char* nameObject, int nameLength, const char* visibleObject,
                   const QString& visibleCaption, QWidget* besideName = nullptr);

// "Popupfenster:" with its size and flags, which show only while it is checked, and "Standardwerte".
class TPopupPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TPopupPanel(QWidget* parent);
    void setSettings(const PopupSettings& settings);
    // The settings as entered; a size outside 10 to 1000 is refused (field "PopupWidth"/"PopupHeight").
    SetupProblem settings(PopupSettings* out) const;
    QWidget* fieldWidget(const QString& field) const;

    QCheckBox* PopupCheck = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QLineEdit* HeightEdit = nullptr;
    QCheckBox* NavigationCheck = nullptr;
    QCheckBox* ResizableCheck = nullptr;
    QCheckBox* ScrollbarsCheck = nullptr;
    QPushButton* DefaultsBtn = nullptr;

signals:
    void changed();

private:
    void showDetails();
    QWidget* m_details = nullptr;
};

// The page "Extern": "Link-URL:" with "Aufrufen", and "Anzeigeart:" or, for an info window, the
// popup window settings.
class TExternPage : public QWidget
{
    Q_OBJECT
public:
    explicit TExternPage(QWidget* parent, bool withPopup = true);
    void setInfoWindow(bool on);

    QLineEdit* LinkEdit = nullptr;
    QPushButton* CallBtn = nullptr;
    QComboBox* TargetEdit = nullptr; // "Normal", "Auf ganzer Seite"
    TPopupPanel* PopupPanel = nullptr;

signals:
    void changed();

private:
    QLabel* m_targetLabel = nullptr;
};

// The search-engine entries of a page: the choice of where its meta tags come from (ids as stored:
// 0 "Aus Homepage", 1 "Aus Vorgänger", 2 "* Definieren", 3 "Keine"; a page offers some of them) and
// the page's own block with "Metatag Generator", usable only for "* Definieren".
class TMetaTagsPanel : public QWidget
{
    Q_OBJECT
public:
    TMetaTagsPanel(QWidget* parent, const QList<int>& modes);
    void setValues(int mode, const QString& block);
    int mode() const;
    QString block() const;

    QButtonGroup* Modes = nullptr;
    QPlainTextEdit* MetatagsEdit = nullptr;
    QPushButton* GeneratorBtn = nullptr;

signals:
    void changed();
    void generatorRequested();

private:
    void updateState();
};

// The two pages "Intern" and "Extern": only the one that fits "Externe Seite öffnen" can be shown,
// and the info window box says what it does.
void showExternalState(QTabWidget* pages, bool external, QCheckBox* infoWindowBox);

// The menu entry's picture beside the link text (empty when the picture is not found).
void showMenuPicture(QLabel* label, const QString& reference);

} // namespace ladora
