#pragma once
#include "design/designersession.h"
#include "design/pagedesigner.h"
#include "design/ui/designerbase.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace ladora {

// The page designer: a view on the page designer's core and the files behind it. Every change goes
// into the design variables at once; the shop's files change only when the user takes it over.
class TDesignForm : public TDesignerBase
{
    Q_OBJECT
public:
    TDesignForm(QWidget* parent, const QString& caption, TDM& dm, DesignVars& vars, const DesignPlaces& places);
    ~TDesignForm() override;

    // Backs up the globals, loads the design and the link records. False with a German message.
    bool openSession(QString* error);

    PageDesigner& designer() { return m_designer; }
    DesignerSession& session() { return m_session; }

    // The window designer for a window kind (Service 0, Kontakt 1, Impressum 3, Eigene Links 6,
    // Produkteintrag 1000) -> the user took a change over.
    std::function<bool(int kind, const QString& caption)> openWindowDesigner;

    // The mock-up as the template's preview picture: without the substitutes and the selection, the
    // side frames narrowed to 40 pixels.
    QImage previewCapture();

    void OkBtnClick();
    void ApplyBtnClick();
    void RevertBtnClick();
    void DefaultsBtnClick();
    void SaveTemplateBtnClick();

    QToolButton* ApplyBtn = nullptr;
    QToolButton* RevertBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DefaultsBtn = nullptr;
    QPushButton* SaveTemplateBtn = nullptr;
    QWidget* MorePanel = nullptr;

    QAction* ActionWidthLayout = nullptr;
    QAction* ActionHeightLayout = nullptr;
    QAction* ActionMore = nullptr;
    QAction* ActionViewCategory = nullptr;
    QAction* ActionViewProduct = nullptr;
    QAction* ActionViewCart = nullptr;
    QAction* ActionSearchHidden = nullptr;
    QAction* ActionCartHidden = nullptr;

public slots:
    void reject() override;

protected:
    void refreshCommands() override;

private:
    void buildPageMenu(QMenuBar* bar);
    QMenu* boxMenu(const QString& title, PageDesigner::Box box, QAction** hidden, const char* objectName);
    void setView(int view);
    bool save();
    void revertAll();
    void openWindow(int kind, const QString& caption);

    PageDesigner m_designer;
    DesignerSession m_session;
    QList<QPushButton*> m_windowButtons;
};

// "Design bearbeiten...": the page designer on the open shop, modal. True when it was closed with
// "&Nehmen".
bool openDesigner(QWidget* owner, const QString& caption);

} // namespace ladora
