#pragma once
#include <QString>
#include <QStringList>

namespace ladora {

class FileChanges;

// A design file as the platform's INI class sees it: a line "[Name]" opens a section that runs to
// the next such line; names and keys compare without regard to case. Every line is kept byte for
// byte with its own line end; new lines end in CR LF.
class IniLines
{
public:
    explicit IniLines(const QString& text);
    QString text() const;
    bool changed() const { return m_changed; }

    bool hasSection(const QString& name) const;
    // True when some line defines the key the way the main program reads design files: the text
    // before the first '=' of any line, in or outside a section.
    bool hasEntry(const QString& key) const;
    // Appends key=value at the end of the section (the section is added at the end of the file
    // when it is missing).
    void addEntry(const QString& section, const QString& key, const QString& value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& name);

private:
    struct Line
    {
        QString body;
        QString end;
    };
    QString sectionOf(const Line& line) const; // the name when the line opens a section, else empty
    bool isHeader(const Line& line) const;
    void insertLine(qsizetype at, const QString& body);

    QList<Line> m_lines;
    bool m_changed = false;
};

// The footer link to the program's web site written into a design that has none yet.
QString generatorLink(const QString& webAddress);

// Plans the upgrade of one design file (in a design template or a shop folder): missing keys of the
// text, tree, cart and generator-line sections, the old "werbung.inc" beside it taken over and
// removed, the sections of removed features erased. Nothing is planned for a missing or empty file
// (the main program then reads the template). False with a German message when a file can not be read.
bool planDesignFileUpgrade(const QString& designFile, const QString& webAddress, FileChanges* changes, QString* error);

// The price line behind the first "{OPTIONEN}" of the four product templates of a folder, and the
// table id of "produktdetail_free.inc". Templates whose line behind the placeholder is no price
// line (it has no "{PREIS}") are of the current layout and are left alone.
bool planTemplatePatch(const QString& folder, FileChanges* changes, QString* error);

// The price line a template gets: the "_free" templates with their own classes.
QString newPriceLine(bool freeTemplate);

} // namespace ladora
