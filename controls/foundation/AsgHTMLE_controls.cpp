// Form controls in mini-HTML texts: reading and rewriting <CONTROL ...> tags.
#include "controls/foundation/AsgHTMLE.h"

#include "controls/foundation/AdvUtil_text.h"

#include <climits>
#include <functional>

namespace {

// The value of an attribute of a control tag. The keyword must start a word outside any quoted value, so
// that "ID" is not read out of "WIDTH" nor out of a value that happens to hold a keyword; a rewritten tag so
// always reads back as written.
QString controlAttribute(const QString& Upper, const QString& Tag, QLatin1StringView Keyword, bool* Found)
{
    // Stays -1 until the keyword is found, which keeps a missing keyword apart from one at index
    // 0.
    qsizetype k = -1;
    bool quoted = false;
    for (qsizetype i = 0; i + Keyword.size() <= Upper.size(); ++i) {
        if (Upper[i] == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        // Example: searching "ID" in WIDTH="9" ID="E1" reaches index 1 first, but the "W" before
        // it rules that place out, and the real attribute is found.
        if (quoted || (i > 0 && Upper[i - 1].isLetterOrNumber())) continue;
        if (QStringView(Upper).mid(i, Keyword.size()) == Keyword) {
            k = i;
            break;
        }
    }
    // Found speaks of the keyword alone: a keyword without a quoted value reports true and still
    // returns an empty string.
    if (Found) *Found = k >= 0;
    if (k < 0) return {};
    // The quote positions come from Upper and cut Tag, so both strings must match in length, index
    // by index.
    const qsizetype q1 = Upper.indexOf(QLatin1Char('"'), k + Keyword.size());
    if (q1 < 0) return {};
    const qsizetype q2 = Upper.indexOf(QLatin1Char('"'), q1 + 1);
    if (q2 < 0) return {};
    return Tag.mid(q1 + 1, q2 - q1 - 1);
}

// Offsets count from the start of the whole text, not from where the search resumed, so
// SetHTMLControlValue can cut the text with them directly.
struct ControlTag {
    qsizetype start = 0;  // index of "<"
    qsizetype end = 0;    // index just past ">" (or the text's end)
    QString body;         // the text between "<" and ">"
};

// Visits the control tags from left to right until Visit returns false.
void forEachControl(const QString& Text, const std::function<bool(const ControlTag&)>& Visit)
{
    // The blank is part of the key, so a longer word that merely begins with CONTROL is not
    // visited.
    static const QString key = QStringLiteral("<CONTROL ");
    qsizetype from = 0;
    while (from < Text.size()) {
        const int p = HTMLPosNoCase(key, Text.mid(from));
        if (p == 0) return;
        ControlTag t;
        // p is 1-based within the remaining text: with from 10 and p 3 the "<" stands at index 12.
        t.start = from + p - 1;
        // The first ">" ends the tag even inside a quoted value, so values must hold it as "&gt;".
        const qsizetype gt = Text.indexOf(QLatin1Char('>'), t.start);
        t.end = gt < 0 ? Text.size() : gt + 1;
        t.body = Text.mid(t.start + 1, (gt < 0 ? Text.size() : gt) - t.start - 1);
        if (!Visit(t)) return;
        from = t.end;
    }
}

// The two flags tell an absent attribute from an empty one, so that a rewrite adds neither PROP
// nor MAXLEN to a tag that had none.
struct ControlAttrs {
    QString type, id, value, width, height, prop, maxLen;
    bool hasProp = false, hasMaxLen = false;
};

ControlAttrs parse(const QString& Tag)
{
    ControlAttrs a;
    const QString upper = upperCaseKeepLength(Tag);
    // Cut from the upper-case copy, so type="radio" compares equal to "RADIO". The ID keeps its
    // case and must match exactly.
    a.type = controlAttribute(upper, upper, QLatin1StringView("TYPE"), nullptr);
    a.id = controlAttribute(upper, Tag, QLatin1StringView("ID"), nullptr);
    a.value = DecodeHTMLEntities(controlAttribute(upper, Tag, QLatin1StringView("VALUE"), nullptr), true);
    a.width = controlAttribute(upper, Tag, QLatin1StringView("WIDTH"), nullptr);
    a.height = controlAttribute(upper, Tag, QLatin1StringView("HEIGHT"), nullptr);
    a.prop = DecodeHTMLEntities(controlAttribute(upper, Tag, QLatin1StringView("PROP"), &a.hasProp), true);
    a.maxLen = controlAttribute(upper, Tag, QLatin1StringView("MAXLEN"), &a.hasMaxLen);
    return a;
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

void ParseHTMLControlTag(const QString& Tag, QString& Type, QString& ID, QString& Value, QString& Width,
                         QString& Height, QString& Prop, QString& MaxLen)
{
    const ControlAttrs a = parse(Tag);
    Type = a.type;
    ID = a.id;
    Value = a.value;
    Width = a.width;
    Height = a.height;
    Prop = a.prop;
    MaxLen = a.maxLen;
}

bool HasHTMLControl(const QString& Text) { return HTMLPosNoCase(QStringLiteral("<CONTROL"), Text) > 0; }

// Returns the ID of the next control after AfterID that takes text, or of the first one when
// AfterID is empty. With a text field "a", a check box "b" and a text field "c", "a" leads to "c".
// After "c", or for an unknown ID, the result is empty.
QString NextHTMLEditControl(const QString& Text, const QString& AfterID)
{
    QString result;
    bool passed = AfterID.isEmpty();
    forEachControl(Text, [&](const ControlTag& t) {
        const ControlAttrs a = parse(t.body);
        if (!passed) {
            passed = a.id == AfterID;
            return true;
        }
        // Whatever is not one of these three types counts as an edit control, a tag without TYPE
        // included.
        if (a.type == QLatin1String("BUTTON") || a.type == QLatin1String("CHECK") || a.type == QLatin1String("RADIO"))
            return true;
        result = a.id;
        return false;
    });
    return result;
}

QString UncheckHTMLRadios(const QString& Text)
{
    // The IDs are gathered before the text changes, because a rewrite shifts the offsets of later
    // tags; each rewrite then searches by ID afresh.
    QStringList radios;
    forEachControl(Text, [&](const ControlTag& t) {
        const ControlAttrs a = parse(t.body);
        if (a.type == QLatin1String("RADIO")) radios << a.id;
        return true;
    });
    QString out = Text;
    for (const QString& id : radios) SetHTMLControlValue(out, id, QStringLiteral("FALSE"));
    return out;
}

// The first control with this ID decides. Value stays untouched when none matches, so callers must
// look at the result.
bool HTMLControlValue(const QString& Text, const QString& ID, QString& Value)
{
    bool found = false;
    forEachControl(Text, [&](const ControlTag& t) {
        const ControlAttrs a = parse(t.body);
        if (a.id != ID) return true;
        Value = a.value;
        found = true;
        return false;
    });
    return found;
}

QString HTMLControlProp(const QString& Text, const QString& ID)
{
    QString prop;
    forEachControl(Text, [&](const ControlTag& t) {
        const ControlAttrs a = parse(t.body);
        if (a.id != ID) return true;
        prop = a.prop;
        return false;
    });
    return prop;
}

// Gives 0 when the control, the attribute or a leading digit is missing; "12px" gives 12.
int HTMLControlMaxLen(const QString& Text, const QString& ID)
{
    int len = 0;
    forEachControl(Text, [&](const ControlTag& t) {
        const ControlAttrs a = parse(t.body);
        if (a.id != ID) return true;
        // Only the leading digits count: no sign, blank or hexadecimal form. An absurd length saturates.
        for (const QChar ch : a.maxLen) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
            // The limit is 214748363, and 214748363 * 10 + 9 = 2147483639 still fits an int. Above
            // it the length sticks at INT_MAX.
            len = len > (INT_MAX - 9) / 10 ? INT_MAX : len * 10 + (ch.unicode() - u'0');
        }
        return false;
    });
    return len;
}

bool SetHTMLControlValue(QString& Text, const QString& ID, const QString& Value)
{
    bool done = false;
    QString out;
    forEachControl(Text, [&](const ControlTag& t) {
        const ControlAttrs a = parse(t.body);
        if (a.id != ID) return true;
        // Encoding keeps quotes and ">" in the value from ending the attribute or the tag early:
        // a"b is stored as a&quot;b, and parse decodes it again.
        QString tag = QLatin1String("CONTROL ID=") + quoted(a.id) + QLatin1String(" VALUE=") +
                      quoted(EncodeHTMLEntities(Value, true)) + QLatin1String(" WIDTH=") + quoted(a.width) +
                      QLatin1String(" TYPE=") + quoted(a.type);
        if (a.hasProp) tag += QLatin1String(" PROP=") + quoted(EncodeHTMLEntities(a.prop, true));
        if (a.hasMaxLen) tag += QLatin1String(" MAXLEN=") + quoted(a.maxLen);
        // The left part keeps the "<" and t.end lies past the old ">", so a ">" is written here;
        // this also closes a tag that had none.
        out = Text.left(t.start + 1) + tag + QLatin1Char('>') + Text.mid(t.end);
        done = true;
        return false;
    });
    // Assigned after the walk, since forEachControl reads Text by reference while it runs.
    if (done) Text = out;
    return done;
}

// One asterisk per UTF-16 unit, so the mask has the same size() as the value.
QString PasswordMask(const QString& Value) { return QString(Value.size(), QLatin1Char('*')); }
