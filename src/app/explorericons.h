#pragma once
#include <QIcon>
#include <QString>

namespace ladora {

// Pictures of the shop tree by the icon position stored with each node (0 to 19), drawn in code.
// Positions outside the range give a plain page.
QIcon treeIcon(int position);
inline constexpr int kTreeIconCount = 20;

// Pictures of the tool bar and the product buttons by action name; a null icon for unknown names.
QIcon toolIcon(const QString& actionName);

} // namespace ladora
