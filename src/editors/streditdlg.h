#pragma once
#include "data/fieldtext.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace ladora {

class TSqlDataSet;

// "Feld: <name> bearbeiten" (or "einsehen"): the text of one field in a multi-line box, held to the
// field's size limit, with loading from and saving to text files in the installation's "Texte" folder.
class TStrEditDlg : public QDialog
{
    Q_OBJECT
public:
    TStrEditDlg(QWidget* parent, const FieldTextKind& kind, const QString& text, const QString& displayName,
                bool readOnly);
    ~TStrEditDlg() override;

    int limit() const { return m_limit; }
    // The text as it is stored: the line ends of the field's former text (CR LF or LF).
    QString text() const;

    void LoadBtnClick();
    void SaveBtnClick();
    void ClearBtnClick();
    void OkBtnClick();

    QPlainTextEdit* Memo = nullptr;
    QLabel* LineLabel = nullptr;
    QLabel* SizeLabel = nullptr;
    QCheckBox* WrapCheck = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QTimer* UndoTimer = nullptr;

private:
    void textChanged();
    void restoreLastText();
    void setMemoText(const QString& text);
    void updateCounters();

    FieldTextKind m_kind;
    int m_limit;
    bool m_readOnly;
    QString m_lineEnd;
    QString m_lastText; // the last text within the limit, with its cursor
    int m_lastCursor = 0;
};

// Shows the field of the target's current row; true when closed with "Ok" and, unless read-only, the
// value was stored. False at once when the target has no such field. A storing error cancels the
// row's changes and is shown.
bool editFieldText(QWidget* parent, FieldTextTarget& target, const QString& displayName, bool readOnly);
bool editFieldText(QWidget* parent, TSqlDataSet* set, const QString& field, const QString& displayName, bool readOnly);

} // namespace ladora
