#pragma once
#include <QString>

namespace ladora {

struct RunState;

// The shop-wide files around the pages: style sheets and scripts of the design, the extern folder,
// the frameset, header, footer, cart pages and the entry page (before the tree walk) ...
void buildSharedFiles(RunState& state);

// The narrow-screen presentation's style sheet and script (with the shared files).
void buildPhoneFiles(RunState& state);

// ... and after the tree walk.
void buildOrderPrintPage(RunState& state);
void buildSideFrames(RunState& state);
void buildWindowStyles(RunState& state);
void completeHeader(RunState& state);
void completeFrameset(RunState& state);

// The frame layout rules of the frameset template, on their own so they can be checked alone.
void applyFrameSizes(QString& text);
// Which side frame pages the design shows.
struct SideFrames
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};
SideFrames shownSideFrames();

// Reads a template through the lookup and writes it through the design filler; false (nothing
// written) when the template does not exist.
bool copyThroughFiller(RunState& state, const QString& name, const QString& subFolder, const QString& target);

} // namespace ladora
