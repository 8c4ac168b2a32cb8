#pragma once
#include "data/shoptree.h"

namespace ladora {

// The explorer settings as their dialog edits them: one row that is either posted or being edited.
// The posted values are what the shop has; nothing leaves the row before post().
class ExplorerSettingsEdit
{
public:
    explicit ExplorerSettingsEdit(const ExplorerSettings& posted) : m_posted(posted), m_row(posted) {}

    const ExplorerSettings& values() const { return m_row; }
    const ExplorerSettings& posted() const { return m_posted; }
    bool isEditing() const { return m_editing; }

    // Any change puts the row into edit state.
    void setFlag(int i, bool on);
    void setDefaults();
    // Back to the posted values.
    void cancel();
    // The row's values become the posted ones.
    void post();

    bool okEnabled() const { return m_editing; }
    bool defaultsEnabled() const { return !(m_row == ExplorerSettings()); }
    // "... von Kategorien" means something only while categories go into the search.
    bool priorKategorieEnabled() const { return m_row.searchKategorie; }

private:
    ExplorerSettings m_posted;
    ExplorerSettings m_row;
    bool m_editing = false;
};

} // namespace ladora
