#pragma once
#include <QString>

// Page templates of the benchmark design "Bench": the sizes and placeholder mix of a real design, so
// that the fill steps do realistic work.
void writeBenchDesign(const QString& designDir);
