#pragma once
#include <QString>

class QWidget;

namespace ladora {

// The standard single-line input box. False when cancelled. Tests queue what the user would type
// (a null text: cancelled) so the box never blocks.
bool inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString* value);
void setNextInput(const QString& text);
void clearNextInputs();

} // namespace ladora
