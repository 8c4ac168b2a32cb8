#pragma once
#include <QString>

namespace ladora {

// The two name checks. Both look at each character lower-cased (Windows-1252 case rules) and refuse
// characters below 32 and any character outside their set. They return the position of the first
// refused character, or -1 when the whole name is acceptable (an empty name is acceptable here;
// callers refuse it with their own message).

// Shop and design names: space & ( ) + - . 0-9 [ ] _ a-z ß ä ö ü
qsizetype invalidShopNameChar(const QString& name);
// Category names, link texts, picture names: ! # $ & ' ( ) + , - . / 0-9 : ; < = > ? [ ] _ a-z { } § ° ß ä ö ü,
// and a space when allowSpace (category names and link texts carry spaces; picture names do not).
qsizetype invalidTextNameChar(const QString& name, bool allowSpace = true);

// The checks with their messages (information, OK), naming the first refused character as typed:
// "<caption>\r\rZeichen <c> ist unzulässig" — callers pass "Shopname unzulässig!" or "Designname unzulässig!".
bool checkShopName(const QString& name, const QString& caption);
// The message checkShopName shows, or an empty text when the name is acceptable.
QString shopNameError(const QString& name, const QString& caption);
// "<fieldName> unzulässig!\r\rZeichen <c> ist unzulässig" — "Kategoriename", "Linktext", "Name".
bool checkTextName(const QString& name, const QString& fieldName, bool allowSpace = true);
// The message checkTextName shows, or an empty text when the name is acceptable.
QString textNameError(const QString& name, const QString& fieldName, bool allowSpace = true);

// Refuses a name that a live shop already carries (any case) with "Shop '<name>' existiert bereits!"
// (warning, OK; every "&" of the name doubled so the box shows it).
bool checkShopDuplicate(const QString& name);

} // namespace ladora
