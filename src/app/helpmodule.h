#pragma once
#include <QObject>
#include <QString>

class QWidget;

namespace ladora {

// The help of the program: an HTML file next to the program file, named like it with ".html"
// (ladora.html), opened in the browser. Topics are anchors named "hc<help context number>".
// Without the file the help entries of the main window are removed. F1 in any window opens its topic.
class TDM_Help : public QObject
{
    Q_OBJECT
public:
    explicit TDM_Help(QObject* parent = nullptr);

    static TDM_Help* instance(); // the one created at start, or nullptr

    const QString& helpFile() const { return m_helpFile; }
    bool available() const { return !m_helpFile.isEmpty(); }

    bool showContents() const;
    bool showKeywords() const;
    bool showContext(int helpId) const;
    // The topic of the window the widget is in (F1).
    bool showTopicOf(const QWidget* widget) const;

    // The anchor of that topic: "hc<number>" of the help context of the widget or of its nearest parent
    // that has one; else the window's class name ("TShopTypForm"), the anchor of windows without a number.
    static QString topicOf(const QWidget* widget);

    // The file the program would use, whether or not it exists.
    static QString helpFilePath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool open(const QString& fragment) const;

    QString m_helpFile;
};

} // namespace ladora
