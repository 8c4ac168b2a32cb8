/*
 * Provides the fixed choice lists for fonts, each built once as a function-local static and handed
 * out by reference. The family and size lists begin with "<Vorlage>", which callers skip when they
 * offer choices. In the three two-entry lists, index 0 is the plain value and index 1 the
 * emphasised one.
 */
#include "design/fonts.h"

namespace ladora {

const QStringList& fontFamilyList()
{
    static const QStringList list{
        QStringLiteral("<Vorlage>"),
        QStringLiteral("verdana,arial,helvetica,sans-serif"),
        QStringLiteral("comic sans ms,tahoma,verdana,arial,helvetica"),
        QStringLiteral("arial,helvetica,sans-serif"),
        QStringLiteral("times new roman,times,serif"),
        QStringLiteral("courier new,courier,mono"),
        QStringLiteral("georgia,times new roman,times, serif"),
        QStringLiteral("geneva,arial,helvetica,san-serif"),
        QStringLiteral("ms sans serif,arial,helvetica"),
    };
    return list;
}

const QStringList& fontSizeList()
{
    // Built once: "<Vorlage>" followed by the 20 pixel sizes from "6px" to "40px", 21 entries in
    // all.
    static const QStringList list = [] {
        QStringList l{QStringLiteral("<Vorlage>")};
        for (int px : {6, 8, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40})
            l << QString::number(px) + QStringLiteral("px");
        return l;
    }();
    return list;
}

const QStringList& fontWeightList()
{
    static const QStringList list{QStringLiteral("normal"), QStringLiteral("bold")};
    return list;
}

const QStringList& fontDecorationList()
{
    static const QStringList list{QStringLiteral("none"), QStringLiteral("underline")};
    return list;
}

const QStringList& fontStyleList()
{
    static const QStringList list{QStringLiteral("normal"), QStringLiteral("italic")};
    return list;
}

} // namespace ladora
