#include "generator/runtext.h"

#include "design/designvars.h"
#include "generator/links.h"
#include "generator/runstate.h"
#include "support/fileio.h"

#include <QDate>
#include <QFileInfo>

namespace ladora::gen {

void dropBlock(QString& text, QStringView start, QStringView end)
{
    cutBlock(text, start, end);
    fillFirst(text, end, QString());
}

void insertBefore(QString& text, QStringView marker, const QString& value)
{
    if (value.isEmpty())
        return;
    const qsizetype at = text.indexOf(marker);
    if (at >= 0)
        text.insert(at, value);
}

QString templatePath(const RunState& st, const QString& name, const QString& subFolder)
{
    return templateLookup(st.places, name, subFolder);
}

QString readTemplate(const RunState& st, const QString& name, const QString& subFolder)
{
    return ladora::readTemplate(st.places, name, subFolder);
}

QString captionToText(const QString& text)
{
    // Most captions and names carry no markup at all: no conversion needed.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')) && !text.contains(QLatin1Char('{')) &&
        !text.contains(QLatin1String("  ")) && !text.contains(QChar(0)))
        return text.trimmed();
    return htmlToTextCaption(text);
}

PictureInfo pictureSize(RunState& st, const QString& reference)
{
    if (reference.trimmed().isEmpty())
        return {};
    const PictureSize s = ladora::pictureSize(st.places, reference);
    return {s.path, s.width, s.height};
}

QString pictureUrl(RunState& st, const QString& reference, bool copy)
{
    return ladora::pictureUrl(st.places, reference, copy);
}

bool pictureExists(RunState& st, const QString& reference)
{
    return !reference.trimmed().isEmpty() && !pictureLookup(st.places, reference).isEmpty();
}

QString pageElement(RunState& st, const QString& id, const QString& pictureVar, const QString& hyperlinkVar)
{
    return pageElementMarkup(st.places, id, pictureVar, hyperlinkVar, st.shopNr);
}

QString submitButton(RunState& st, const QString& picture, const QString& caption, const QString& cssClass, int kind)
{
    return submitButtonMarkup(st.places, picture, caption, cssClass, kind);
}

void placeSearchAndCart(RunState& st, QString& text, const QString& area)
{
    text = ladora::placeSearchAndCart(st.places, text, area, st.cartBoxShown, st.currency);
}

QString var(QStringView name)
{
    return designVars().get(name);
}

QString var(const QString& name)
{
    return designVars().get(name);
}

int varInt(QStringView name, int fallback)
{
    bool ok = false;
    const int v = designVars().get(name).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

QString backgroundAttribute(RunState& st, const QString& value)
{
    return ladora::backgroundAttribute(st.places, value);
}

void fillDesign(RunState& st, QString& text, bool styleSheet)
{
    if (st.filler)
        text = st.filler->fill(text, styleSheet);
}

void fillFonts(RunState&, QString& text)
{
    text = fillFontPlaceholders(text);
}

void fillCartBox(RunState&, QString& text)
{
    text = ladora::fillCartBox(text);
}

void fillGeneratorLine(RunState&, QString& text)
{
    text = ladora::fillGeneratorLine(text);
}

void removeEinblenden(QString& text)
{
    text = removeEinblendenRules(text);
}

void stripComments(QString& text)
{
    text = stripCommentLines(text);
}

QString treeStyleRules(const QString& styleText, const QString& element)
{
    return cssRulesFromStyleText(styleText, element);
}

QString money(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString moneyScript(double value)
{
    return QString::number(value, 'f', 2);
}

QString count(int value)
{
    return QString::number(value);
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace ladora::gen
