/*
 * Supplies the designer's window mock-up for one window kind: the element list, the mapping of
 * element keys to design variable names, the reading and writing of the window's own texts, and
 * the layout of the mock-up items. The texts listed in kTexts are not design variables. For
 * Service, Kontakt and Impressum they are fields of one record of the links table, for BasketOk
 * they are cart variables, and for Eigene they are fixed samples that cannot be edited. The
 * constructor picks that record and keeps a copy for restoreRecord. layout stacks the items top
 * down inside the panel, from the heading to the close link, and two free functions write the
 * design variables to a backup text file and read them back.
 */
#include "design/windowdesigner.h"

#include "data/memtable.h"
#include "design/designfiles.h"
#include "design/designvars.h"
#include "design/rendertext.h"
#include "support/fileio.h"

#include <QFileInfo>

namespace ladora {

namespace {

// The names that address the window texts, with the link field and the variable of the cart note.
struct WindowText
{
    // Name as used in element descriptions, compared without regard to case.
    const char* name;
    // Column of the links record that holds this text for the link window kinds.
    const char* field;
    const char* basketOk; // variable for kind 1000; null: none
};
// Only the first five entries have a cart variable; in the BasketOk window the imprint entries map
// to no target.
constexpr WindowText kTexts[] = {
    {"Bezeichnung", "bezeichnung", "TextProdukteintrag"},
    {"Untertitel", "untertitel", "TextHeadWkOk"},
    {"Beschreibung", "beschreibung", "TextWkOk"},
    {"Abbildung", "abbildung", "gBasketOk"},
    {"Ausrichtung", "ausrichtung", "AlignAbbildungBasketOk"},
    {"Firmenname", "firmenname", nullptr},
    {"Name", "name", nullptr},
    {"Strasse", "strasse", nullptr},
    {"PLZ", "plz", nullptr},
    {"Ort", "ort", nullptr},
    {"Telefon", "telefon", nullptr},
    {"Fax", "fax", nullptr},
    {"EMail", "email", nullptr},
};

// Shown before an imprint value in the mock-up, not stored with it.
QString textBefore(const QString& elementId)
{
    // Only the phone, fax and e-mail imprint elements get a label: "ImpressumFax" gives "Fax: ",
    // and every other element gets none.
    for (const char* word : {"Telefon", "Fax", "EMail"}) {
        if (elementId == QLatin1String("Impressum") + QLatin1String(word))
            return QLatin1String(word) + QStringLiteral(": ");
    }
    return {};
}

// Case-insensitive lookup in kTexts; null for a name that is not a window text.
const WindowText* windowText(const QString& name)
{
    for (const WindowText& t : kTexts) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// The keys whose value may name a window text instead of a variable, also compared without regard
// to case.
bool isTextKey(const QString& key)
{
    for (const char* k : {"StringName", "TextName", "ImageName", "AlignName"}) {
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Each description is newline-separated text of Key=Value entries and bare flags, which
// resolveName reads back with value() and flag().
QList<DesignElement> buildElements(int kind)
{
    QList<DesignElement> list;
    const auto add = [&](const char* id, const char* caption, const QString& description, ElementShape shape,
                         ElementDrag drag = ElementDrag::None) {
        DesignElement e;
        e.id = QLatin1String(id);
        e.section = QStringLiteral("Window");
        e.caption = QString::fromUtf8(caption);
        e.description = ElementDescription(description);
        e.shape = shape;
        e.drag = drag;
        list.append(e);
    };
    add("Window", "Bereich - Fenster",
        QStringLiteral(
            "ImageName=HGWindow\nHGColorName=ColorWindow\nHGRepeatName=StyleBodyWindow\nWidthName=WidthWindow\n"
            "HeightName=HeightWindow\nScrollName=StyleBodyWindow\nAddKennung"),
        ElementShape::Area);
    // The action panel is the only element given a drag mode; its PosName gives the margin
    // variables that layout reads.
    add("WindowPanel", "Bereich - Aktion",
        QStringLiteral("PosName=MarginWindow\nWidthName=WidthTableWindow\nWidthProzent\nAddKennung"),
        ElementShape::Panel, ElementDrag::Move);
    add("Inner", "Bereich - Beschreibung",
        QStringLiteral("HGColorName=ColorWindowInner\nBorderName=BorderWindow\nImageName=HGWindowInner\n"
                       "HGRepeatName=StyleHGWindowInner\nColorCanEmpty\nCanFree\nAddKennung"),
        ElementShape::Panel);
    add("Bezeichnung", "Überschrift",
        QStringLiteral("FontName=Bezeichnung\nHGColorName=ColorBezeichnung\nImageName=HGBezeichnung\n"
                       "HGRepeatName=StyleHGBezeichnung\nStringName=Bezeichnung\nColorCanEmpty\nCanFree\nAddKennung"),
        ElementShape::Text);
    // BasketOk uses TextName and all other kinds use StringName; both name the window text
    // Untertitel, and textOf in layout tries TextName first.
    add("Untertitel", "Untertitel",
        QStringLiteral("FontName=UntertitelWindow\n%1=Untertitel\nCanFree\nAddKennung")
            .arg(kind == WindowDesigner::BasketOk ? QStringLiteral("TextName") : QStringLiteral("StringName")),
        ElementShape::Text);
    add("Beschreibung", "Beschreibung",
        QStringLiteral("FontName=BeschreibungWindow\nTextName=Beschreibung\nCanFree\nAddKennung"), ElementShape::Text);
    add("KontaktText", "Text", QStringLiteral("FontName=TextWindow\nCanFree\nAddKennung"), ElementShape::Text);
    // The imprint entries share one description pattern. PLZ and Ort use the common font name
    // PLZOrt, and FontNoKennung keeps the kind suffix off the font name only.
    const struct
    {
        const char* id;
        const char* caption;
        const char* font;
        const char* text;
    } imprint[] = {{"ImpressumFirmenname", "Firmenname", "Firmenname", "Firmenname"},
                   {"ImpressumName", "Name", "Name", "Name"},
                   {"ImpressumStrasse", "Strasse", "Strasse", "Strasse"},
                   {"ImpressumPLZ", "PLZ", "PLZOrt", "PLZ"},
                   {"ImpressumOrt", "Ort", "PLZOrt", "Ort"},
                   {"ImpressumTelefon", "Telefon", "Telefon", "Telefon"},
                   {"ImpressumFax", "Fax", "Fax", "Fax"},
                   {"ImpressumEMail", "EMail", "EMail", "EMail"}};
    for (const auto& f : imprint) {
        QString d = QStringLiteral("FontName=%1\nStringName=%2\nCanFree\nAddKennung\nFontNoKennung")
                        .arg(QLatin1String(f.font), QLatin1String(f.text));
        add(f.id, f.caption, d, ElementShape::Text);
    }
    add("Abbildung", "Abbildung", QStringLiteral("ImageName=Abbildung\nAlignName=Ausrichtung\nCanHide"),
        ElementShape::Picture);
    // The caption variable depends on the kind in the same way as in buttonTextName.
    add("Schalter", "Schalter",
        QStringLiteral("FontName=Button\nHGColorName=ColorButton\nBorderName=BorderButton\nStringName=%1\nAddKennung\n"
                       "CanFree")
            .arg(kind == WindowDesigner::Kontakt
                     ? QStringLiteral("TextButtonSend")
                     : (kind == WindowDesigner::BasketOk ? QStringLiteral("TextButtonContinue")
                                                         : QStringLiteral("TextButtonClose"))),
        ElementShape::Button);
    add("KontaktEingabe", "Eingabe",
        QStringLiteral("FontName=Input\nHGColorName=ColorInput\nBorderName=BorderInput\nAddKennung\nCanFree"),
        ElementShape::Input);
    add("Schliessen", "Schließen",
        QStringLiteral("FontName=More\nHGColorName=ColorMore\nImageName=HGMore\nHGRepeatName=StyleHGMore\n"
                       "StringName=Schliessen\nColorCanEmpty\nAddKennung"),
        ElementShape::Text);

    // Dropping the key makes resolveName return empty for it, so textOf in layout shows the sample
    // instead; keys that name ordinary variables stay.
    if (kind == WindowDesigner::Eigene) {
        // the own links' windows show samples: their texts cannot be edited here
        for (DesignElement& e : list) {
            for (const char* key : {"StringName", "TextName", "ImageName", "AlignName"}) {
                if (windowText(e.description.value(QLatin1String(key))))
                    e.description.remove(QLatin1String(key));
            }
        }
    }
    return list;
}

} // namespace

WindowDesigner::WindowDesigner(DesignVars& vars, int kind, TMemTable* links)
    : MockupCore(vars), m_kind(kind), m_links(links), m_elements(buildElements(kind))
{
    // Only the three link kinds get a record: the first row whose kennung equals the kind. When no
    // row matches, m_row and m_saved are not set here.
    if (m_links && m_links->isActive() && (kind == Service || kind == Kontakt || kind == Impressum)) {
        const QList<int> rows = m_links->rowsWhere(QStringLiteral("kennung"), kind);
        if (!rows.isEmpty()) {
            m_row = rows.first();
            // Copy of the whole record taken before editing; restoreRecord writes it back column
            // by column.
            m_saved = m_links->row(m_row);
        }
    }
}

// Suffix added to AddKennung names; Eigene and any other kind add none.
QString WindowDesigner::suffix() const
{
    switch (m_kind) {
    case Service:
        return QStringLiteral("Service");
    case Kontakt:
        return QStringLiteral("Kontakt");
    case Impressum:
        return QStringLiteral("Impressum");
    case BasketOk:
        return QStringLiteral("BasketOk");
    default:
        return {};
    }
}

QString WindowDesigner::buttonTextName() const
{
    return m_kind == Kontakt
               ? QStringLiteral("TextButtonSend")
               : (m_kind == BasketOk ? QStringLiteral("TextButtonContinue") : QStringLiteral("TextButtonClose"));
}

bool WindowDesigner::isWindowText(const QString& name)
{
    return windowText(name) != nullptr;
}

// Example: FontName=Bezeichnung with AddKennung in the Service window gives BezeichnungService,
// and with CanFree in the additional design BezeichnungService_Free. The first of the _Free name,
// the kind name and the base that exists is returned, or else the _Free name itself.
QString WindowDesigner::resolveName(const DesignElement& element, const QString& key) const
{
    const ElementDescription& d = element.description;
    const QString base = d.value(key);
    // A key the description lacks resolves to empty.
    if (base.isEmpty())
        return {};
    // A text key that names a window text is returned as it is, so get and store route it to the
    // links record or the cart variable.
    if (isTextKey(key) && isWindowText(base))
        return base;
    const bool fontKey = key.compare(QLatin1String("FontName"), Qt::CaseInsensitive) == 0;
    const bool posKey = key.compare(QLatin1String("PosName"), Qt::CaseInsensitive) == 0;
    QString name = base;
    // FontNoKennung keeps the suffix off the font name only; the element's other keys still get
    // it.
    if (d.flag(QStringLiteral("AddKennung")) && !(fontKey && d.flag(QStringLiteral("FontNoKennung")))) {
        name += suffix();
        // In the Eigene window the suffix is empty, so names containing Bezeichnung or More get
        // Eigen instead; FontName=More of the close link becomes MoreEigen.
        if (m_kind == Eigene && (name.contains(QLatin1String("Bezeichnung")) || name.contains(QLatin1String("More"))))
            name += QStringLiteral("Eigen");
    }
    const QString kindName = name;
    if (d.flag(QStringLiteral("CanFree")) && additionalDesign())
        name += QStringLiteral("_Free");
    // A name without a variant of its own for this kind or the additional design (the margins,
    // a button caption) is the common one.
    const auto exists = [&](const QString& n) {
        if (fontKey)
            return vars().contains(QStringLiteral("Font") + n);
        if (posKey)
            return vars().contains(n + QStringLiteral("Left")) || vars().contains(n + QStringLiteral("Top"));
        return vars().contains(n);
    };
    for (const QString& candidate : {name, kindName, base}) {
        if (exists(candidate))
            return candidate;
    }
    return name;
}

bool WindowDesigner::isVariable(const QString& name) const
{
    // Window texts are never treated as design variables, even where a variable of the same name
    // exists.
    if (isWindowText(name))
        return false;
    return MockupCore::isVariable(name);
}

QString WindowDesigner::fieldOrVariable(const QString& name) const
{
    const WindowText* t = windowText(name);
    if (!t)
        return {};
    // In the cart window only the first five window texts have a variable; the others map to
    // empty.
    if (m_kind == BasketOk)
        return t->basketOk ? QLatin1String(t->basketOk) : QString();
    return QLatin1String(t->field);
}

QString WindowDesigner::sample(const QString& name) const
{
    const WindowText* t = windowText(name);
    if (!t)
        return {};
    // Samples exist only for heading, subtitle and description; the other window texts show
    // nothing in the Eigene window.
    if (name.compare(QLatin1String("Bezeichnung"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Eigener Link");
    if (name.compare(QLatin1String("Untertitel"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Untertitel der eigenen Seite");
    if (name.compare(QLatin1String("Beschreibung"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Hier steht der Text der eigenen Seite.");
    return {};
}

QString WindowDesigner::get(const QString& name) const
{
    // Names that are not window texts go to the design variables. Eigene gives samples, BasketOk
    // reads the mapped cart variable, and the link kinds read the chosen record's field, empty
    // without a record.
    if (!isWindowText(name))
        return MockupCore::get(name);
    if (m_kind == Eigene)
        return sample(name);
    const QString target = fieldOrVariable(name);
    if (m_kind == BasketOk)
        return target.isEmpty() ? QString() : MockupCore::get(target);
    if (m_row < 0)
        return {};
    return m_links->value(m_row, target).toString();
}

bool WindowDesigner::store(const QString& name, const QString& value)
{
    // Returns true only when the links record was actually changed; for variables it passes on
    // MockupCore::store's result.
    if (!isWindowText(name))
        return MockupCore::store(name, value);
    const QString target = fieldOrVariable(name);
    // Nothing is stored for Eigene or for a window text that has no target in this kind.
    if (target.isEmpty() || m_kind == Eigene)
        return false;
    if (m_kind == BasketOk)
        return MockupCore::store(target, value);
    // No record, a field missing from the table or an unchanged value stores nothing and returns
    // false.
    if (m_row < 0 || m_links->fieldIndex(target) < 0 || get(name) == value)
        return false;
    m_links->setValue(m_row, target, value);
    return true;
}

void WindowDesigner::restoreRecord()
{
    if (m_row < 0)
        return;
    // Writes every saved column back, undoing all changes to the record since construction, not
    // only those made through store.
    for (int c = 0; c < m_saved.size(); ++c)
        m_links->setValue(m_row, c, m_saved[c]);
}

QSize WindowDesigner::windowSize() const
{
    // 630 and 510 are the fallbacks passed to number, and each side is kept at 100 pixels or more.
    return QSize(qMax(100, number(QStringLiteral("WidthWindow") + suffix(), 630)),
                 qMax(100, number(QStringLiteral("HeightWindow") + suffix(), 510)));
}

QList<MockItem> WindowDesigner::layout(const QSize&) const
{
    QList<MockItem> items;
    // Builds an item from the element with the given id. The loop does not stop at a match, so the
    // last element with that id decides; with no match the item gets only its id and parent.
    const auto make = [&](const char* elementId, const QString& itemId, const QString& parent) {
        MockItem item;
        item.id = itemId;
        item.parent = parent;
        for (int i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i].id == QLatin1String(elementId)) {
                item.element = i;
                item.shape = m_elements[i].shape;
                item.drag = m_elements[i].drag;
                applyLook(item, m_elements[i]);
            }
        }
        return item;
    };
    // TextName is tried before StringName. An empty name, from no key or one removed for Eigene,
    // shows the element's sample, and the imprint label is put in front.
    const auto textOf = [&](const char* elementId) {
        const DesignElement* e = elementById(QLatin1String(elementId));
        if (!e)
            return QString();
        QString name = resolveName(*e, QStringLiteral("TextName"));
        if (name.isEmpty())
            name = resolveName(*e, QStringLiteral("StringName"));
        // the own links' windows have no texts to edit: samples stand in
        const QString shown = name.isEmpty() ? sample(e->id) : mockupText(get(name));
        return textBefore(e->id) + shown;
    };

    const QSize size = windowSize();
    MockItem window = make("Window", QStringLiteral("Window"), QString());
    // The window item starts at 0,0 with the configured size; every other item follows it.
    window.rect = QRect(QPoint(0, 0), size);
    items << window;

    MockItem panel = make("WindowPanel", QStringLiteral("WindowPanel"), QStringLiteral("Window"));
    // The panel's margins default to 20 pixels; its width variable is resolved through the panel
    // element's WidthName.
    const QPoint at(number(QStringLiteral("MarginWindowLeft"), 20), number(QStringLiteral("MarginWindowTop"), 20));
    const SizeValue w =
        parseSize(get(resolveName(*elementById(QStringLiteral("WindowPanel")), QStringLiteral("WidthName"))));
    // Percent widths scale percentBase's result, "*" takes the room right of the left margin, and
    // pixels stand as given: window 630, margin 20 and "*" give 610. Any width below 60 becomes
    // 60.
    int width = w.kind == SizeValue::Percent ? percentBase(size.width(), at.x()) * w.value / 100
                                             : (w.kind == SizeValue::Remaining ? size.width() - at.x() : w.value);
    width = qMax(60, width);
    // The panel is listed before its children; its rect is set at the end, once y gives its
    // height.
    items << panel;
    const int panelIndex = int(items.size()) - 1;

    // Running top of the next item, relative to its current parent.
    int y = 0;
    const auto line = [&](MockItem item, const QString& parent, int x, int lineWidth, int spacing = 4) {
        item.parent = parent;
        // Empty text gets a 16-pixel line, and a valid background adds 4 pixels to the measured
        // height; y then moves on by the height plus spacing.
        const QSize s = item.text.isEmpty() ? QSize(lineWidth, 16) : measure(item.text, item.font);
        item.rect = QRect(x, y, lineWidth, s.height() + (item.background.isValid() ? 4 : 0));
        y += item.rect.height() + spacing;
        items << item;
    };

    MockItem head = make("Bezeichnung", QStringLiteral("Bezeichnung"), QString());
    head.text = textOf("Bezeichnung");
    line(head, QStringLiteral("WindowPanel"), 0, width);
    MockItem sub = make("Untertitel", QStringLiteral("Untertitel"), QString());
    sub.text = textOf("Untertitel");
    // An empty subtitle takes no line unless details() is true.
    if (!sub.text.trimmed().isEmpty() || details())
        line(sub, QStringLiteral("WindowPanel"), 0, width);

    // the description with its picture
    MockItem inner = make("Inner", QStringLiteral("Inner"), QStringLiteral("WindowPanel"));
    // The inner panel is added now and sized after its children; y switches to coordinates inside
    // it, starting at inset, and is restored afterwards.
    const int innerTop = y;
    items << inner;
    const int innerIndex = int(items.size()) - 1;
    // The inset is 4 pixels plus the border width when the inner panel has a border, so a 2-pixel
    // border gives 6.
    const int inset = 4 + (inner.hasBorder ? inner.border.width : 0);
    const int outerY = y;
    y = inset;
    MockItem picture = make("Abbildung", QStringLiteral("Abbildung"), QStringLiteral("Inner"));
    QSize ps = pictureSize(picture.picture);
    // A picture with no file or no valid size becomes a substitute, with a 24×24 placeholder when
    // details() is true and no item at all otherwise.
    if (picture.picture.isEmpty() || !ps.isValid()) {
        picture.picture.clear();
        picture.substitute = true;
        ps = details() ? QSize(24, 24) : QSize();
    }
    if (ps.isValid() && !ps.isEmpty()) {
        const int room = width - 2 * inset;
        // 0x4 centres the picture in the room between the insets, 0x2 puts it against the right
        // inset, and any other value puts it on the left. qMax keeps a picture wider than the room
        // from starting left of the inset. Room 300, width 100 and 0x4 give x 100.
        const int x = picture.align == 0x4 ? (room - ps.width()) / 2 : (picture.align == 0x2 ? room - ps.width() : 0);
        picture.rect = QRect(QPoint(inset + qMax(0, x), y), ps);
        y += ps.height() + 4;
        items << picture;
    }
    MockItem text = make("Beschreibung", QStringLiteral("Beschreibung"), QString());
    text.text = textOf("Beschreibung");
    line(text, QStringLiteral("Inner"), inset, width - 2 * inset);
    // The inner panel's height is its content plus the bottom inset.
    items[innerIndex].rect = QRect(0, innerTop, width, y + inset);
    // Back in panel coordinates, y goes on 4 pixels below the inner panel: outerY 40, content end
    // 60 and inset 6 give an inner height of 66 and y 110.
    y = outerY + y + inset + 4;

    if (m_kind == Kontakt) {
        // The first label is the TextAdressAnrede variable; the others are fixed captions.
        const QStringList labels{get(QStringLiteral("TextAdressAnrede")),
                                 QStringLiteral("Firmenname"),
                                 QStringLiteral("Name"),
                                 QStringLiteral("Strasse"),
                                 QStringLiteral("PLZ/Ort"),
                                 QStringLiteral("Telefon/Fax"),
                                 QStringLiteral("EMail"),
                                 QStringLiteral("Anliegen")};
        for (int i = 0; i < labels.size(); ++i) {
            MockItem label =
                make("KontaktText", QStringLiteral("KontaktText#%1").arg(i + 1), QStringLiteral("WindowPanel"));
            label.text = htmlToText(labels[i]);
            const QSize ls = measure(label.text, label.font);
            // A label takes its own width, at least 60 pixels but no more than a third of the
            // panel; fields start 4 pixels right of that third.
            label.rect = QRect(0, y, qMin(width / 3, qMax(ls.width(), 60)), ls.height());
            items << label;
            // The first row has the line of three choices instead of an input, so input ids count
            // from 1 and the row moves on by the label height only.
            if (i == 0) {
                MockItem choice =
                    make("KontaktText", QStringLiteral("KontaktText#choice"), QStringLiteral("WindowPanel"));
                choice.drag = ElementDrag::None;
                choice.text =
                    QStringLiteral("( ) %1   ( ) %2   ( ) %3")
                        .arg(htmlToText(get(QStringLiteral("TextFirma"))), htmlToText(get(QStringLiteral("TextHerr"))),
                             htmlToText(get(QStringLiteral("TextFrau"))));
                choice.rect = QRect(width / 3 + 4, y, width - width / 3 - 4, ls.height());
                items << choice;
                y += ls.height() + 4;
                continue;
            }
            MockItem input =
                make("KontaktEingabe", QStringLiteral("KontaktEingabe#%1").arg(i), QStringLiteral("WindowPanel"));
            // The last field (Anliegen) is 60 pixels high; the others are the font size plus 8, at
            // least 16.
            const int h = i == int(labels.size()) - 1 ? 60 : qMax(16, input.font.font.pixelSize() + 8);
            input.rect = QRect(width / 3 + 4, y, width - width / 3 - 4, h);
            items << input;
            y += qMax(h, ls.height()) + 4;
        }
    }
    if (m_kind == Impressum) {
        // The imprint lines use 2-pixel spacing instead of the usual 4.
        for (const char* id : {"ImpressumFirmenname", "ImpressumName", "ImpressumStrasse"}) {
            MockItem t = make(id, QLatin1String(id), QString());
            t.text = textOf(id);
            line(t, QStringLiteral("WindowPanel"), 0, width, 2);
        }
        MockItem plz = make("ImpressumPLZ", QStringLiteral("ImpressumPLZ"), QStringLiteral("WindowPanel"));
        plz.text = textOf("ImpressumPLZ");
        // PLZ and Ort share one line; an empty PLZ still takes the width of five zeros, so Ort
        // keeps its column.
        const QSize zs = measure(plz.text.isEmpty() ? QStringLiteral("00000") : plz.text, plz.font);
        plz.rect = QRect(0, y, zs.width(), zs.height());
        MockItem ort = make("ImpressumOrt", QStringLiteral("ImpressumOrt"), QStringLiteral("WindowPanel"));
        ort.text = textOf("ImpressumOrt");
        // Ort takes the rest of the panel width, at least 20 pixels.
        ort.rect = QRect(zs.width() + 4, y, qMax(20, width - zs.width() - 4), zs.height());
        items << plz << ort;
        y += zs.height() + 2;
        for (const char* id : {"ImpressumTelefon", "ImpressumFax", "ImpressumEMail"}) {
            MockItem t = make(id, QLatin1String(id), QString());
            t.text = textOf(id);
            line(t, QStringLiteral("WindowPanel"), 0, width, 2);
        }
        // 4 extra pixels separate the imprint block from the button.
        y += 4;
    }

    MockItem button = make("Schalter", QStringLiteral("Schalter"), QStringLiteral("WindowPanel"));
    button.text = textOf("Schalter");
    // The button is the size of its text plus 12 by 6 pixels of padding.
    const QSize bs = measure(button.text, button.font) + QSize(12, 6);
    button.rect = QRect(0, y, bs.width(), bs.height());
    items << button;
    y += bs.height() + 6;
    // The cart window has only the button, no close link.
    if (m_kind != BasketOk) {
        MockItem close = make("Schliessen", QStringLiteral("Schliessen"), QString());
        close.text = textOf("Schliessen");
        // 0x2 is the same alignment value that puts the picture against the right inset above.
        close.align = 0x2;
        line(close, QStringLiteral("WindowPanel"), 0, width);
    }
    // The panel's height is the final y, at least 1.
    items[panelIndex].rect = QRect(at, QSize(width, qMax(1, y)));
    return items;
}

bool writeVarsBackup(const DesignVars& vars, const QString& path, QString* error)
{
    QString text;
    // One name=value line per variable in the variables' order, each ending in CRLF; values go
    // through encodeCrlf, and restoreVarsBackup reverses it with decodeCrlf.
    for (int i = 0; i < vars.size(); ++i)
        text += vars.nameAt(i) + u'=' + encodeCrlf(vars.valueAt(i)) + QStringLiteral("\r\n");
    return writeTextFile(path, text, error);
}

bool restoreVarsBackup(DesignVars& vars, const QString& path)
{
    // A missing file returns false and leaves vars untouched.
    if (!QFileInfo(path).isFile())
        return false;
    for (const QString& line : splitLines(readTextFile(path))) {
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' or starting with it are skipped. The value is everything after the
        // first '=', so it may itself contain '=', and variables not in the file keep their
        // values.
        if (eq > 0)
            vars.set(QStringView(line).left(eq), decodeCrlf(line.mid(eq + 1)));
    }
    // True once the file exists, even when no line set anything.
    return true;
}

} // namespace ladora
