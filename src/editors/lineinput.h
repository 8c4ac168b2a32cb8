#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

namespace ladora {

// The single-line input box of the editors (a property name): the text must not be blank after
// trimming, else emptyMessage is shown and the box stays open. False when cancelled.
class TEditLineForm : public QDialog
{
    Q_OBJECT
public:
    TEditLineForm(QWidget* parent, const QString& caption, const QString& label, const QString& emptyMessage,
                  int maxLength);
    void setText(const QString& text);
    QString text() const; // trimmed

    static bool ask(QWidget* parent, const QString& caption, const QString& label, const QString& emptyMessage,
                    int maxLength, QString* text);
    // Test hook: the next box is not shown and returns this text (a null text: cancelled).
    static void setNextText(const QString& text);
    static void clearNextTexts();

    void OkBtnClick();

private:
    QLabel* m_label;
    QLineEdit* m_edit;
    QString m_emptyMessage;
};

} // namespace ladora
