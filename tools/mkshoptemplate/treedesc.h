#pragma once
#include "data/shoptree.h"

#include <QSqlDatabase>
#include <QString>

namespace ladora::tmpl {

// Reads the tree description and builds the shop tree: root (with the explorer settings), the home
// page node (caption and cells taken from the link row of kind 4, as the link page editor copies
// them), "Kategorien" with the described categories, "Produkte" and "Datenpuffer". Node icons follow
// the explorer's rules (visibility, linked products, own meta tags), read from the filled database.
bool buildTree(const QString& descriptionFile, const QSqlDatabase& db, TShopTree* tree, int* homeId, QString* error);

} // namespace ladora::tmpl
