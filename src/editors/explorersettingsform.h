#pragma once
#include "editors/core/explorersettingsedit.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ladora {

// Stores posted explorer settings where the shop keeps them; false with a German message.
using ExplorerSettingsStore = std::function<bool(const ExplorerSettings& settings, QString* error)>;

// The explorer settings that steer the generated quick search and navigation tree. Every post goes
// through store at once; true when the dialog was closed with "&Nehmen".
bool editExplorerSettings(QWidget* parent, const QString& caption, const ExplorerSettings& current,
                          const ExplorerSettingsStore& store);

class TEditShopEinstellungenForm : public QDialog
{
    Q_OBJECT
public:
    TEditShopEinstellungenForm(QWidget* parent, const QString& caption, const ExplorerSettings& current,
                               ExplorerSettingsStore store);
    ~TEditShopEinstellungenForm() override;

    const ExplorerSettingsEdit& edit() const { return m_edit; }
    // The box of a setting, by its index in the stored order.
    QCheckBox* box(int setting) const { return m_boxes[setting]; }

    void OkBtnClick();
    void PostBtnClick();
    void DiscardBtnClick();
    void StandardBtnClick();

    QTabWidget* PageControl = nullptr;
    QGroupBox* PriorGroup = nullptr;
    QToolButton* StandardBtn = nullptr;
    QToolButton* PostBtn = nullptr;
    QToolButton* DiscardBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void showValues();
    bool postRow();

    ExplorerSettingsEdit m_edit;
    ExplorerSettingsStore m_store;
    QCheckBox* m_boxes[ExplorerSettings::kCount] = {};
};

} // namespace ladora
