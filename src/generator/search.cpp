#include "design/designvars.h"
#include "design/textappend.h"
#include "generator/links.h"
#include "generator/nav.h"
#include "generator/navtext.h"
#include "generator/runstate.h"
#include "generator/runtext.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace ladora {

using namespace gen;
using namespace nav;

namespace {

QString captionField(const QString& text)
{
    return searchField(htmlToTextCaption(text, QStringLiteral(" "), true));
}

QString textField(const QString& text)
{
    return searchField(removeBraceTokens(htmlToTextCaption(text, QStringLiteral(" "), true)));
}

// The field as it stands between single quotes in the script.
QString field(const QString& text)
{
    return jsString(text, JsQuote::Single);
}

// Blank runs and comma runs reduced to one, trimmed, "<br>" removed; one pass for the runs, as
// every index line goes through here.
QString tidyLine(const QString& line)
{
    QString out(line.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    char16_t previous = 0;
    for (const QChar ch : line) {
        const char16_t c = ch.unicode();
        if ((c == u' ' || c == u',') && c == previous)
            continue;
        dst[n++] = c;
        previous = c;
    }
    out.truncate(n);
    out = std::move(out).trimmed();
    if (containsText(out, u"<br>"))
        out.remove(QLatin1String("<br>"));
    return out;
}

bool hasSurrogates(QStringView text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

// Every character case-folded on its own, as Qt's case-insensitive search compares them; only for
// texts without surrogate pairs, where that search is exactly a plain search of the folded texts.
QString folded(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            dst[i] = c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
        else
            dst[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
    }
    return out;
}

} // namespace

bool ShopNavigation::addSearchEntry(RunState& st, const SearchEntry& e)
{
    QString page = e.page.trimmed();
    if (!isValidWebAddress(page))
        page = QFileInfo(QString(page).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    QString title = captionField(e.title);
    QString subtitle = captionField(e.subtitle);
    QString text = textField(e.text);
    QString words = textField(e.words);
    const QString numbers = acuteQuotes(htmlToText(e.numbers)).trimmed();
    if (title.isEmpty() && subtitle.isEmpty() && text.isEmpty() && words.isEmpty())
        return false;
    if (subtitle == title)
        subtitle.clear();
    if (title.isEmpty())
        title = var(u"TextSuchlinkLeer");
    if (e.productId < 0 && !subtitle.isEmpty() && !text.isEmpty()) {
        words += QLatin1Char(' ') + text;
        text.clear();
    }
    if (!words.isEmpty()) {
        static constexpr QStringView kBlanked = u"!#*+,-.:;<=>?[]^{|}~\"`\u00B0";
        for (QChar& c : words)
            if (hasChar(kBlanked, c.unicode()))
                c = QLatin1Char(' ');
        words += numbers;
        QString kept;
        if (hasSurrogates(title) || hasSurrogates(subtitle) || hasSurrogates(text) || hasSurrogates(words)) {
            for (const QString& part : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString w = part.trimmed();
                if (w.isEmpty() || title.contains(w, Qt::CaseInsensitive) ||
                    subtitle.contains(w, Qt::CaseInsensitive) || text.contains(w, Qt::CaseInsensitive) ||
                    kept.contains(w, Qt::CaseInsensitive))
                    continue;
                kept += w;
            }
        } else {
            // The texts are folded once instead of at every comparison.
            const QString foldedTitle = folded(title);
            const QString foldedSubtitle = folded(subtitle);
            const QString foldedText = folded(text);
            QString foldedKept;
            for (const QStringView part : QStringView(words).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringView w = part.trimmed();
                if (w.isEmpty())
                    continue;
                const QString f = folded(w);
                if (containsText(foldedTitle, f) || containsText(foldedSubtitle, f) || containsText(foldedText, f) ||
                    containsText(foldedKept, f))
                    continue;
                kept += w;
                foldedKept += f;
            }
        }
        words = kept;
    }
    // The index never holds "'" inside a field, so the fields of its lines followed by a comma are
    // exactly the texts ",'…'," of the index text: kept in a set instead of searching the text.
    if (st.settings.searchNoDouble && m_searchFields.contains(tidyLine(field(title))))
        return false;
    QString line;
    if (e.productId >= 0)
        line = QStringLiteral("_En[%1]=new _El('%2#i%3','%4','%5','%6','%7','%8');")
                   .arg(QString::number(st.searchCounter), field(page), QString::number(e.productId), field(title),
                        field(e.target), field(subtitle), field(text), field(words));
    else
        line = QStringLiteral("_En[%1]=new _El('%2','%3','%4','%5','%6','%7');")
                   .arg(QString::number(st.searchCounter), field(page), field(title), field(e.target), field(subtitle),
                        field(text), field(words));
    line = tidyLine(line);
    st.searchIndex << line;
    // The texts between the separators "','", without the first and the last piece.
    const QStringView view(line);
    qsizetype from = findText(view, 0, u"','");
    while (from >= 0) {
        const qsizetype next = findText(view, from + 3, u"','");
        if (next < 0)
            break;
        m_searchFields.insert(view.mid(from + 3, next - from - 3).toString());
        from = next;
    }
    ++st.searchCounter;
    return true;
}

bool ShopNavigation::addLinkSearchEntry(RunState& st, const QString& address, const QString& linkText, bool external,
                                        bool inWindow, int kind, const QString& words, const QString& target)
{
    if (external && !st.settings.searchExtern)
        return false;
    const QString a = htmlToTextCaption(address, QStringLiteral(" "), true);
    const QString t = htmlToTextCaption(linkText, QStringLiteral(" "), true);
    if (a.trimmed().isEmpty() && t.trimmed().isEmpty())
        return false;
    SearchEntry e;
    e.title = t;
    e.target = inWindow && !external ? windowTargetCode(kind) : target;
    e.page = a;
    e.words = words;
    return addSearchEntry(st, e);
}

void ShopNavigation::linkSearchEntry(RunState& st, const QSqlRecord& r, const QString& address, bool inWindow)
{
    const bool external = flag(r, "extern");
    QString code;
    if (external) {
        if (inWindow) {
            const PopupSettings p = PopupSettings::parse(column(r, "popupdata"));
            code = p.popup
                       ? QStringLiteral("s%1;%2;%3;%4;%5;%6")
                             .arg(QString::number(number(r, "id")), QString::number(p.width), QString::number(p.height),
                                  yesNo(p.resizable), yesNo(p.navigation), yesNo(p.scrollbars))
                       : QStringLiteral("B");
        } else if (column(r, "linktarget") == QLatin1String("_top")) {
            code = QStringLiteral("T");
        }
    }
    // A page opened in a window is found by its file: the search opens the window itself.
    QString page = address;
    if (!external && inWindow) {
        static const QRegularExpression file(QStringLiteral("^javascript:windowopen\\('([^']*)'"));
        const QRegularExpressionMatch m = file.match(address);
        if (m.hasMatch())
            page = m.captured(1);
    }
    const QString words = column(r, "bezeichnung") + QLatin1Char(' ') + column(r, "untertitel") + QLatin1Char(' ') +
                          column(r, "beschreibung");
    addLinkSearchEntry(st, page, column(r, "linktext"), external, inWindow, number(r, "kennung"), words, code);
}

void ShopNavigation::addWords(RunState& st, int limit, QString& target, const QString& source, const QString& separator)
{
    QString s = source.trimmed();
    if (target.size() > limit || s.isEmpty() || target == s || target.contains(s + separator))
        return;
    const QString& sep = separator;
    if (sep != QLatin1String(" "))
        s.replace(QLatin1Char(' '), sep);
    s = removeBraceTokens(htmlToText(s, sep), sep);
    static const QStringList kToSeparator = {
        QStringLiteral("\r\n"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("\\"), QStringLiteral("/"),
        QStringLiteral(";"),    QStringLiteral(":"), QStringLiteral("."), QStringLiteral("?"),  QStringLiteral("!"),
        QStringLiteral("|"),    QStringLiteral("="), QStringLiteral("*"),
    };
    for (const QString& r : kToSeparator)
        s.replace(r, sep);
    s.replace(QLatin1Char('\r'), sep).replace(QLatin1Char('\n'), sep);
    static const QString kRemoved = QStringLiteral("(){}[]\"^\u00B0#\u00B2\u20AC'\u00A7$%&`\u00B4_~");
    s.removeIf([](QChar c) { return kRemoved.contains(c); });
    if (!sep.isEmpty())
        while (s.contains(sep + sep))
            s.replace(sep + sep, sep);
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));

    if (!m_stopWordsLoaded) {
        m_stopWordsLoaded = true;
        QString list = st.stopWords;
        list.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        for (const QString& w : list.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
            m_stopWords.insert(w.trimmed().toLower());
    }
    for (const QString& part : s.split(sep)) {
        const QString w = part.trimmed();
        if (w.size() <= 1 || m_stopWords.contains(w.toLower()))
            continue;
        if (!target.contains(w + sep, Qt::CaseInsensitive))
            target += w + sep;
        if (target.size() > limit)
            return;
    }
}

void ShopNavigation::writeSearchData(RunState& st)
{
    if (templatePath(st, QStringLiteral("js_searchdata.js"), QStringLiteral("js")).isEmpty())
        return;
    QString t = readTemplate(st, QStringLiteral("js_searchdata.js"), QStringLiteral("js"));
    fillFirst(t, u"{SEARCH_DATA}", st.searchIndex.join(QStringLiteral("\r\n")));
    fillDesign(st, t);
    st.writeExport(QStringLiteral("js/js_searchdata.js"), t);
}

void ShopNavigation::writeSearchPage(RunState& st)
{
    QString t = readTemplate(st, QStringLiteral("searchengine.html"));
    fillFirst(t, u"{ZURUECK}",
              QStringLiteral("<a href=\"%1\" class=more target=\"_self\">%2</a>")
                  .arg(QStringLiteral("javascript:history.go(-1)"), var(u"Zurueck")));
    fillDesign(st, t);
    st.writeExport(QStringLiteral("searchengine.html"), t);
}

} // namespace ladora
