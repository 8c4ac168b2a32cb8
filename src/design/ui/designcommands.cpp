/*
 * Carries out the designer commands on the selected element. Each one checks that its entry in
 * m_core.commands() is set and opens the matching dialog on m_owner under the element's caption.
 * Dialog commands get resolved variable names; the others read a value from m_core, let the user
 * choose, and write it back through a setter on m_core. Each returns whether something was taken,
 * and taken() marks the core modified when it was.
 */
#include "design/ui/designcommands.h"

#include "data/datamodule.h"
#include "design/contrast.h"
#include "design/mockup.h"
#include "design/ui/elementdialogs.h"
#include "editors/picturechooser.h"
#include "support/messages.h"
#include "support/ui/editstring.h"

#include <QDir>

namespace ladora {

QString DesignCommands::caption() const
{
    // Empty when nothing is selected.
    const DesignElement* e = m_core.selected();
    return e ? e->caption : QString();
}

bool DesignCommands::taken(bool accepted)
{
    // a dialog closed with "&Nehmen" counts as a change even when nothing differs
    if (accepted)
        m_core.markModified();
    // Hands back its argument, so commands can return taken(...) directly.
    return accepted;
}

void DesignCommands::warnContrast(const QString& variable)
{
    // An empty warning text means the contrast is acceptable and no message appears.
    const QString text = contrastWarning(lowContrast(variable));
    if (!text.isEmpty())
        warning(QStringLiteral("Kontrast"), text);
}

bool DesignCommands::font()
{
    if (!m_core.commands().font)
        return false;
    const QString name = m_core.resolve(QStringLiteral("FontName"));
    if (!taken(editDesignFont(m_owner, caption(), name)))
        return false;
    // The contrast check uses the variable named FontColor followed by the resolved font variable
    // name.
    warnContrast(QStringLiteral("FontColor") + name);
    return true;
}

bool DesignCommands::fill()
{
    const DesignElement* e = m_core.selected();
    TDM* dm = TDM::instance();
    if (!e || !dm || !m_core.commands().fill)
        return false;
    ColorRequest request;
    request.owner = m_owner;
    request.title = e->caption;
    request.allowNone = e->description.flag(QStringLiteral("ColorCanEmpty"));
    // The current colour is the value of the variable named by the resolved HGColorName entry. A
    // cancelled chooser returns false without marking anything modified.
    const QColor current = designColor(m_core.value(m_core.resolve(QStringLiteral("HGColorName"))));
    QColor chosen;
    if (!dm->chooseColor(current, &chosen, request))
        return false;
    m_core.setFillColor(chosen);
    warnContrast(m_core.resolve(QStringLiteral("HGColorName")));
    return taken(true);
}

bool DesignCommands::choosePicture()
{
    if (!m_core.commands().pictureChoose)
        return false;
    QString reference = m_core.value(m_core.resolve(QStringLiteral("ImageName")));
    // The copy folder is created before the chooser opens.
    if (!pictureCopyFolder.isEmpty())
        QDir().mkpath(pictureCopyFolder);
    if (!choosePictureReference(m_owner, &reference, false, ctrlHeld, pictureCopyFolder))
        return false;
    m_core.setPicture(reference);
    return taken(true);
}

bool DesignCommands::deletePicture()
{
    // Neither an enabled check nor taken() happens here; the result comes straight from the core,
    // as in deleteHyperlink() and toggleBreak().
    return m_core.deletePicture();
}

bool DesignCommands::repeat()
{
    if (!m_core.commands().repeat)
        return false;
    return taken(editDesignRepeat(m_owner, caption(), m_core.resolve(QStringLiteral("HGRepeatName"))));
}

bool DesignCommands::editHyperlink()
{
    if (!m_core.commands().hyperlinkEdit)
        return false;
    return taken(editDesignHyperlink(m_owner, caption(), m_core.resolve(QStringLiteral("HyperlinkName"))));
}

bool DesignCommands::deleteHyperlink()
{
    return m_core.deleteHyperlink();
}

bool DesignCommands::size()
{
    if (!m_core.commands().size)
        return false;
    return taken(editDesignSize(m_owner, caption(), m_core.sizeRequest()));
}

bool DesignCommands::position()
{
    if (!m_core.commands().position)
        return false;
    return taken(editDesignPosition(m_owner, caption(), m_core.positionRequest()));
}

bool DesignCommands::align()
{
    const DesignElement* e = m_core.selected();
    if (!e || !m_core.commands().align)
        return false;
    // AlignTyp "V", in any case, means vertical alignment.
    const bool vertical =
        e->description.value(QStringLiteral("AlignTyp")).compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
    const QString name = m_core.resolve(QStringLiteral("AlignName"));
    // A variable is edited inside the dialog; any other value is read, chosen and written back
    // through setAlignment().
    if (m_core.isVariable(name))
        return taken(editDesignAlign(m_owner, caption(), name, vertical));
    // kept in a record, not in a variable
    QString alignment = m_core.value(name);
    if (!chooseDesignAlign(m_owner, caption(), vertical, &alignment))
        return false;
    m_core.setAlignment(alignment);
    return taken(true);
}

bool DesignCommands::border()
{
    if (!m_core.commands().border)
        return false;
    return taken(editDesignBorder(m_owner, caption(), m_core.resolve(QStringLiteral("BorderName"))));
}

bool DesignCommands::toggleBreak()
{
    return m_core.toggleLineBreak();
}

bool DesignCommands::menu()
{
    if (!m_core.commands().menu)
        return false;
    return taken(editDesignMenu(m_owner, caption()));
}

bool DesignCommands::scrollbar()
{
    if (!m_core.commands().scrollbar)
        return false;
    return taken(editDesignScrollbar(m_owner, caption(), m_core.resolve(QStringLiteral("ScrollName"))));
}

bool DesignCommands::text()
{
    if (!m_core.commands().text)
        return false;
    bool multiLine = false;
    const QString name = m_core.textName(&multiLine);
    QString value = m_core.value(name);
    if (multiLine) {
        // Multi-line text goes through the editText callback, and the command does nothing while
        // none is set. Single-line text uses the string dialog.
        if (!editText || !editText(caption(), &value))
            return false;
    } else if (!TShopEditStringForm::ask(m_owner, QStringLiteral("Bearbeiten"), caption(), 0, &value, QString(), 0)) {
        return false;
    }
    m_core.setText(value);
    return taken(true);
}

} // namespace ladora
