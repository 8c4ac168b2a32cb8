#pragma once
#include "editors/core/infolinks.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ladora {

class TDM;
class TLinkFrame;
class TLinkPositionForm;

// Told about the home page row after it was stored, so the tree's home page node follows.
using HomeLinkSaved = std::function<void(const LinkRecord& link)>;

// "Links bearbeiten" on one of its seven pages (the page index is the kind: 0 "Service" … 6 "Eigene").
void editInfoLinks(QWidget* parent, const QString& caption, int page, const HomeLinkSaved& homeSaved = {});

class TShopEditInfoLinksForm : public QDialog
{
    Q_OBJECT
public:
    TShopEditInfoLinksForm(QWidget* parent, const QString& caption, int page, HomeLinkSaved homeSaved = {});
    ~TShopEditInfoLinksForm() override;

    bool loaded() const { return m_loaded; }
    InfoLinkPage& model() { return m_model; }
    TLinkFrame* frame() const;
    TLinkFrame* frame(int page) const;
    TLinkPositionForm* positionWindow() const { return m_position; }

    void OkBtnClick();
    void reject() override;
    // "Aktuelle Änderungen übernehmen?" while the row has changes: Yes posts (false when refused or
    // failed), No discards, Cancel gives false.
    bool saveQuestion(bool offerCancel);
    void Navigate(int button); // first, prior, next, last, insert, delete, post, cancel
    void ListClick();
    void DarstellungClick();
    void MetatagGeneratorClick();
    void ChoosePictureClick(QLineEdit* target);

    QTabWidget* PageControl = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(class QShowEvent* event) override;

private:
    bool openPage(int page);
    void pageChanging(int index);
    void frameChanged();
    void positionClicked(int value);
    void showRow();
    void updateNavigator();
    void updatePreview();
    void refuse(const SetupProblem& problem);

    TDM* m_dm;
    InfoLinkPage m_model;
    HomeLinkSaved m_homeSaved;
    TLinkPositionForm* m_position = nullptr;
    int m_page = -1;
    bool m_loaded = false;
    bool m_switching = false;
    bool m_filling = false;
};

} // namespace ladora
