#pragma once

class QPlainTextEdit;

namespace ladora {

// A memo in a dialog behaves like the fields around it: Tab and Shift+Tab move to the next and the
// previous field, Ctrl+Tab types a tab character into the text.
void tabMovesOn(QPlainTextEdit* memo);

} // namespace ladora
