#pragma once
#include <QObject>
#include <QString>

namespace ladora {

// The help of the program: an HTML file next to the program file, named like it with ".html"
// (ladora.html), opened in the browser. Topics are anchors named "hc<help context number>".
// Without the file the help entries of the main window are removed.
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

    // The file the program would use, whether or not it exists.
    static QString helpFilePath();

private:
    bool open(const QString& fragment) const;

    QString m_helpFile;
};

} // namespace ladora
