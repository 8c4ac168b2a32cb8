/*
 * Edits a working copy of the explorer settings; post or cancel ends editing.
 */
#include "editors/core/explorersettingsedit.h"

namespace ladora {

void ExplorerSettingsEdit::setFlag(int i, bool on)
{
    // Out-of-range indexes are ignored and do not start editing.
    if (i < 0 || i >= ExplorerSettings::kCount)
        return;
    m_editing = true;
    m_row.flag(i) = on;
}

void ExplorerSettingsEdit::setDefaults()
{
    m_editing = true;
    m_row = ExplorerSettings();
}

void ExplorerSettingsEdit::cancel()
{
    m_row = m_posted;
    m_editing = false;
}

void ExplorerSettingsEdit::post()
{
    m_posted = m_row;
    m_editing = false;
}

} // namespace ladora
