#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ladora {

class MockupCore;

// The element commands both designer windows share. Each opens the property dialog, chooser or
// editor for the selected element on the names its core resolves and returns true when the user
// took it over; the window then rebuilds the mock-up (the core is already marked modified).
class DesignCommands
{
public:
    DesignCommands(QWidget* owner, MockupCore& core) : m_owner(owner), m_core(core) {}

    // The multi-line text editor (caption, text in and out) -> taken over.
    std::function<bool(const QString& caption, QString* text)> editText;
    // Where a picture chosen with Ctrl held is copied to (the template's "images.design").
    QString pictureCopyFolder;

    bool font();
    bool fill();
    bool choosePicture();
    bool deletePicture();
    bool repeat();
    bool editHyperlink();
    bool deleteHyperlink();
    bool size();
    bool position();
    bool align();
    bool border();
    bool toggleBreak();
    bool menu();
    bool scrollbar();
    bool text();

private:
    QString caption() const;
    bool taken(bool accepted);
    // After a text or background colour was chosen: the texts it leaves hard to read.
    void warnContrast(const QString& variable);

    QWidget* m_owner;
    MockupCore& m_core;
};

} // namespace ladora
