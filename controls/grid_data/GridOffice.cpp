// XML text of the workbook and document writers.
#include "controls/grid_data/GridOffice.h"

namespace gridoffice {

QString xmlText(const QString& Text, bool Escaped)
{
    QString out;
    out.reserve(Text.size());
    for (QChar ch : Text) {
        const char16_t u = ch.unicode();
        if (u == '<') out += QStringLiteral("&lt;");
        else if (u == '>') out += QStringLiteral("&gt;");
        else if (u == '&') out += QStringLiteral("&amp;");
        else if (u == '"') out += QStringLiteral("&quot;");
        else if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF) {
            // Upper-casing the hex digits also raises the prefix letter, so it is put back: U+000B
            // becomes _x000B_. A carriage return takes this branch too, so without Escaped a CR LF
            // pair comes out as LF alone.
            if (Escaped) out += QStringLiteral("_x%1_").arg(u, 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        } else out += ch;
    }
    return out;
}

}  // namespace gridoffice
