#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ladora {

// The one single-line input dialog of the program: one text that must not be blank after trimming
// (a category name, a property name, a shop name).
class TShopEditStringForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShopEditStringForm(QWidget* owner = nullptr);

    // Shows the dialog with *text as proposal and returns true with the text as entered (untrimmed)
    // on "&Nehmen". A blank text shows emptyMessage as an information box and keeps the dialog open;
    // without an emptyMessage a blank text is taken (a design text may be empty).
    // helpContext 0: none; maxLength 0: no limit.
    static bool ask(QWidget* owner, const QString& caption, const QString& label, int helpContext, QString* text,
                    const QString& emptyMessage, int maxLength = 50);

    // Test hooks: queued answers are taken instead of showing the dialog, one per time the user
    // would press "&Nehmen" (a null text: "Abbruch"; a blank one is refused with the empty-text
    // message and the next answer taken; an empty queue cancels). Every proposal and the last
    // request are logged.
    static void setNextText(const QString& text);
    static void clearHooks();
    static QStringList shownTexts();
    struct Request
    {
        QString caption;
        QString label;
        int helpContext = 0;
        QString emptyMessage;
        int maxLength = 0;
    };
    static Request lastRequest();

    void setMaxLength(int maxLength); // 0: no limit
    void OkBtnClick();

    QLabel* Label = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QString emptyMessage;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace ladora
