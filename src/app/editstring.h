#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ladora {

// The single-line input dialog: one non-empty text (a category name, a property name).
class TShopEditStringForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShopEditStringForm(QWidget* owner = nullptr);

    // Shows the dialog with text as proposal; true and the entered (untrimmed) text on "&Nehmen".
    // The help context is set only when it is greater than 0.
    static bool ask(QWidget* owner, const QString& caption, const QString& label, int helpContext, QString* text,
                    const QString& emptyMessage, int maxLength = 50);

    // Test hooks: queued answers are taken instead of showing the dialog (a null text: "Abbruch");
    // every proposal the dialog was shown with is logged.
    static void setNextText(const QString& text);
    static void clearHooks();
    static QStringList shownTexts();
    // What the last call asked with: caption, label, help context, empty-text message, maximum length.
    struct Request
    {
        QString caption;
        QString label;
        int helpContext = 0;
        QString emptyMessage;
        int maxLength = 0;
    };
    static Request lastRequest();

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
