// Edit types and numeric text: every type on a table of typed cases, pasting, signs, precision, thousand and
// decimal separators, length limits, null values on focus loss, and the number routines.
#include "DropDownTestKind.h"

#include "controls/dropdown/AdvDropDown_numbers.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "platform/ClassErrors_float.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Takes the decimal separator first and the thousand separator second. Both are QChar, so swapped
// arguments still compile and turn "1,234.5" into a different number.
LocaleSettings separators(QChar dec, QChar thou)
{
    LocaleSettings l;
    l.decimalSeparator = dec;
    l.thousandSeparator = thou;
    return l;
}

// A shown, active window with the drop-down focused, so that key presses and focus changes act as
// they do for a user. Both edits are children of the window, which deletes them; a test must not
// delete them itself.
struct TypingWindow {
    QWidget window;
    TAdvCustomDropDown* e;
    // Gives the focus somewhere to go: the focus-loss test moves it here to make the drop-down
    // finish its value.
    QLineEdit* other;
    TypingWindow()
    {
        window.resize(300, 80);
        e = new TAdvCustomDropDown(&window);
        e->move(10, 10);
        other = new QLineEdit(&window);
        other->move(10, 40);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // Comes after the wait for activation, because a widget gets the keyboard focus only while
        // its window is the active one.
        e->setFocus();
    }
};

// One typing case. The members from precision on have defaults, so a row stops at the last setting
// it needs; the rows are positional, so a new member belongs at the end.
struct TypeCase {
    const char* what;
    TDropDownEditType type;
    const char* start;     // the value, set through the value writer ("\x02..." : the edit text set as it stands)
    // Not used when selectAll is set, which is why those rows can give any caret.
    int caret;             // -1: at the value's end
    bool selectAll;
    const char* typed;
    const char* expected;  // the edit text afterwards
    int precision = 0;
    bool isSigned = false;
    int lengthLimit = 0;
    const char* validChars = "";
};

// Runs each row in a window of its own, so no text, selection or setting carries over from the row
// before.
void runTyping(const TypeCase* cases, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const TypeCase& c = cases[i];
        SCOPED_TRACE(c.what);
        TypingWindow w;
        // The settings go in before the start value, since the value writer formats by type and
        // precision, and a later change of type could reset a value that does not fit.
        w.e->SetEditType(c.type);
        w.e->SetPrecision(c.precision);
        w.e->SetSigned(c.isSigned);
        w.e->SetLengthLimit(c.lengthLimit);
        w.e->SetValidChars(QString::fromLatin1(c.validChars));
        // "\x01" leaves the edit truly empty. A plain "" goes through the value writer instead,
        // which shows "0" for a numeric edit. With "" the character read here is the terminator,
        // so neither marker matches.
        if (*c.start == '\x01') w.e->SetPlainText(QString());
        else if (*c.start == '\x02') w.e->SetPlainText(QString::fromLatin1(c.start + 1));
        else w.e->SetTextValue(QString::fromLatin1(c.start));
        // With everything selected, the first accepted key replaces the value rather than adding
        // to it.
        if (c.selectAll) w.e->SelectAll();
        else w.e->setCursorPosition(c.caret < 0 ? static_cast<int>(w.e->text().size()) : c.caret);
        QTest::keyClicks(w.e, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.e->text(), QString::fromLatin1(c.expected));
    }
}

TEST(DropDownEditTypes, TypingWithAFullStopAsDecimalSeparator)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    // The marker runTyping turns into an empty text, for rows where a zero left by the value
    // writer would spoil the result.
    const char* empty = "\x01";
    // The caret decides several rows. In "1.25" caret 3 lies between 2 and 5, so with both
    // decimals taken the 9 replaces the 5 and gives "1.29". In "1,234" caret 4 lies before the 4,
    // where a full stop would leave the broken group "1,23.4". A length limit of 3 counts integer
    // digits, so "-123" and "123.4" still fit. The literals after "\x02" are split because a hex
    // escape would otherwise take in the digit that follows.
    const TypeCase cases[] = {
        {"string takes everything", etString, "", -1, false, "a-1.,;Z", "a-1.,;Z"},
        {"numeric: digits only", etNumeric, "12", -1, false, "3a.,x", "123"},
        {"numeric: minus without Signed", etNumeric, "12", -1, false, "-", "12"},
        {"numeric: minus toggles the sign", etNumeric, "12", -1, false, "-", "-12", 0, true},
        {"numeric: minus twice", etNumeric, "12", -1, false, "--", "12", 0, true},
        {"numeric: minus over the whole value", etNumeric, "12", 0, true, "-5", "-5", 0, true},
        {"float: the separator moves behind the existing one", etFloat, "1.25", 0, false, ".", "1.25", 2},
        {"float: a digit before the last decimal overwrites it", etFloat, "1.25", 3, false, "9", "1.29", 2},
        {"float: no digit past the precision", etFloat, "1.25", -1, false, "7", "1.25", 2},
        {"float: empty, the separator gives a leading zero", etFloat, empty, 0, false, ".5", "0.5", 2},
        {"float: no separator at precision 0", etFloat, "12", -1, false, ".", "12", 0},
        {"float: letters are dropped", etFloat, "1.00", 0, false, "x", "1.00", 2},
        {"float: minus toggles", etFloat, "1.50", 0, false, "-", "-1.50", 2, true},
        {"money: grouped as typed", etMoney, empty, 0, false, "1234", "1,234", 2},
        {"money: no thousand separator typed", etMoney, empty, 0, false, "12,3", "123", 2},
        {"float: no decimal separator next to a thousand separator", etFloat, "\x02" "1,234", 3, false, ".", "1,234", 2},
        {"float: the decimal separator after a whole group", etFloat, "\x02" "1,234", -1, false, ".5", "1,234.5", 2},
        {"money: no decimal separator inside a group", etMoney, "\x02" "1,234", 4, false, ".", "1,234", 2},
        {"limit: no fourth integer digit", etNumeric, "123", -1, false, "4", "123", 0, false, 3},
        {"limit: a sign still goes in", etNumeric, "123", -1, false, "-", "-123", 0, true, 3},
        {"limit: the separator still goes in", etFloat, "123", -1, false, ".4", "123.4", 1, false, 3},
        {"range: separators between numbers", etRange, "1,2", -1, false, "-5", "1,2-5"},
        {"range: no two separators in a row", etRange, "1,2", -1, false, "-,;3", "1,2-3"},
        {"range: no separator first", etRange, "", 0, false, ",1", "1"},
        {"range: letters dropped", etRange, "", 0, false, "1a2", "12"},
        {"hex: lower-case letters may be typed", etHex, "", 0, true, "ff1g", "ff1"},
        {"alphanumeric", etAlphaNumeric, "", 0, false, "a1-_B", "a1B"},
        {"valid characters", etValidChars, "", 0, false, "ABCab", "AB", 0, false, 0, "AB"},
        {"upper case", etUppercase, "", 0, false, "abC1", "ABC1"},
        {"lower case", etLowerCase, "", 0, false, "AbC1", "abc1"},
        {"mixed case", etMixedCase, "", 0, false, "john mcdonald", "John McDonald"},
    };
    runTyping(cases, std::size(cases));
}

// Typing the separator into an empty edit gives "0.", but with the prefix "$" already in the text
// it gives "$." and not "$0.", for float and money alike.
TEST(DropDownEditTypes, TheLeadingZeroComesOnlyAtTheStartOfTheWholeText)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        TDropDownEditType type;
        const char* prefix;
        const char* expected;  // the edit text after typing the separator into the empty value
    };
    const Case cases[] = {
        {etFloat, "", "0."}, {etFloat, "$", "$."}, {etMoney, "", "0."}, {etMoney, "$", "$."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " '" << c.prefix << "'");
        TypingWindow w;
        w.e->SetEditType(c.type);
        w.e->SetPrecision(2);
        w.e->SetPrefix(QString::fromLatin1(c.prefix));
        // Writes the prefix into the edit text itself, so the caret set next stands behind the "$"
        // and the edit is not empty when the key comes.
        w.e->SetPlainText(QString::fromLatin1(c.prefix));
        w.e->setCursorPosition(static_cast<int>(w.e->text().size()));
        // Sent to the native window, which passes the key on to the focused widget, so this relies
        // on the focus set by TypingWindow. The handle exists because the window has been shown.
        QTest::keyClick(w.window.windowHandle(), '.');
        EXPECT_EQ(w.e->text(), QString::fromLatin1(c.expected));
    }
}

// Masking affects the display alone: text() keeps "ab" while displayText() gives "**". The star is
// checked itself because a style may supply another mask character.
TEST(DropDownEditTypes, APasswordEditShowsAStarForEveryCharacter)
{
    TypingWindow w;
    w.e->SetEditType(etPassword);
    QTest::keyClick(w.window.windowHandle(), 'a');
    QTest::keyClick(w.window.windowHandle(), 'b');
    EXPECT_EQ(w.e->text(), QStringLiteral("ab"));
    EXPECT_EQ(w.e->displayText(), QStringLiteral("**"));
    // Switching back to etString uncovers the characters already typed; the value is kept.
    w.e->SetEditType(etString);
    EXPECT_EQ(w.e->displayText(), QStringLiteral("ab"));
}

// The same rules with the separators exchanged. "1.5" keeps its full stop, but as a thousand
// separator and not as a fraction, and money groups 12345 as "12.345".
TEST(DropDownEditTypes, TypingWithACommaAsDecimalSeparator)
{
    const LocaleSettingsOverride locale(separators(u',', u'.'));
    const TypeCase cases[] = {
        {"float: the comma is the separator", etFloat, "", 0, true, "1,5", "1,5", 2},
        {"float: a full stop is a thousand separator here", etFloat, "", 0, true, "1.5", "1.5", 2},
        {"money: grouped with full stops", etMoney, "\x01", 0, false, "12345", "12.345", 2},
    };
    runTyping(cases, std::size(cases));
}

// What OnChange sees of typed keys: the texts it was fired with, in order.
struct ChangeCase {
    const char* what;
    TDropDownEditType type;
    const char* start;  // the edit text as it stands
    bool selectAll;     // else the caret at the end
    // The key code and the text it carries are given separately, since a control key needs its
    // control character and End has no text.
    std::vector<std::pair<Qt::Key, QString>> keys;
    // Compared as a whole list, so a missing, an extra or a reordered notification fails the row.
    QStringList seen;
    const char* after;
    const char* prefix = "";
};

// Two rules are held here: regrouping a money value fires no notification of its own, and the key
// that replaces a fully selected value stays silent while the next change is reported.
TEST(DropDownChangeEvents, OneNotificationPerEditAndNoneForTypingOverTheWholeValue)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    // Qt's letter key codes equal the upper-case characters, while the text keeps its case: 'x'
    // becomes Key_X with the text "x".
    auto k = [](char c) { return std::pair<Qt::Key, QString>{Qt::Key(QChar(c).toUpper().unicode()), QString(QChar(c))}; };
    const std::pair<Qt::Key, QString> bs{Qt::Key_Backspace, QString(QChar(8))};
    const std::pair<Qt::Key, QString> end{Qt::Key_End, QString()};
    const std::pair<Qt::Key, QString> copy{Qt::Key_C, QString(QChar(3))};
    // After four digits the edit shows "1,234"; the 5 makes "1,2345", which OnChange sees, and
    // then the text is regrouped to "12,345". In the refused-key and copy rows nothing is
    // replaced, so the silence meant for typing over the value must not last until the next real
    // change. End drops the selection first, so that change is an ordinary one.
    const ChangeCase cases[] = {
        {"money: one notification per digit, before the regrouping", etMoney, "", false,
         {k('1'), k('2'), k('3'), k('4'), k('5')}, {"1", "12", "123", "1234", "1,2345"}, "12,345"},
        {"money with a prefix", etMoney, "$12", false, {k('3'), k('4')}, {"123", "1234"}, "$1,234", "$"},
        {"string: typing over the whole value is swallowed", etString, "abc", true, {k('x'), k('y')}, {"xy"}, "xy"},
        {"money: typing over the whole value", etMoney, "1,234", true, {k('5'), k('6')}, {"56"}, "56"},
        {"erasing the whole value is reported once", etString, "abc", true, {bs}, {""}, ""},
        {"backspace at the end", etString, "abc", false, {bs, bs}, {"ab", "a"}, "a"},
        {"a refused key over the whole value swallows no later change", etNumeric, "12", true,
         {k('x'), end, k('3')}, {"123"}, "123"},
        {"a copy over the whole value swallows no later change", etString, "ab", true, {copy, end, k('c')},
         {"abc"}, "abc"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TypingWindow w;
        w.e->SetEditType(c.type);
        w.e->SetPrefix(QString::fromLatin1(c.prefix));
        w.e->SetPlainText(QString::fromLatin1(c.start));
        if (c.selectAll) w.e->SelectAll();
        else w.e->setCursorPosition(static_cast<int>(w.e->text().size()));
        QStringList seen;
        // Attached after the start text and the selection are in place, so the list holds just
        // what the keys cause. Text() leaves the prefix out: the edit shows "$1,234" where the
        // rows expect "123" and "1234".
        w.e->OnChange = [&](TObject*) { seen << w.e->Text(); };
        for (const auto& [key, text] : c.keys) {
            // The copy is recognised by its control character 3, and needs Ctrl held as well to
            // count as a copy.
            const Qt::KeyboardModifiers mods = text == QString(QChar(3)) ? Qt::ControlModifier : Qt::NoModifier;
            // sendKeyEvent takes the text as given, so the control characters from the table reach
            // the edit unchanged.
            QTest::sendKeyEvent(QTest::Press, w.e, key, text, mods);
            QTest::sendKeyEvent(QTest::Release, w.e, key, text, mods);
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(w.e->text(), QString::fromLatin1(c.after));
    }
}

// With a comma as decimal separator, a full stop from the main keys is a thousand separator. The
// keypad's decimal key must give "," instead, and the value then reads back as 1.5.
TEST(DropDownEditTypes, TheKeypadDecimalKeyTypesTheLocaleSeparator)
{
    const LocaleSettingsOverride locale(separators(u',', u'.'));
    TypingWindow w;
    w.e->SetEditType(etFloat);
    w.e->SetPrecision(2);
    // The keypad key is translated under this setting, so it has to be on before the key is sent.
    w.e->SetExcelStyleDecimalSeparator(true);
    w.e->SetPlainText(QStringLiteral("1"));
    w.e->setCursorPosition(1);
    QTest::keyClick(w.e, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(w.e, QStringLiteral("5"));
    EXPECT_EQ(w.e->text(), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(w.e->GetFloatValue(), 1.5);
}

TEST(DropDownEditTypes, AssignedValuesAreFormattedByType)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        const char* what;
        TDropDownEditType type;
        int precision;
        const char* value;
        const char* shows;
    };
    // A text that is no number becomes 0 and is then rendered with the precision, so "abc" shows
    // "0.00" at precision 2. "Error" is the exception and stays as it is.
    const Case cases[] = {
        {"money with precision", etMoney, 2, "1234.5", "1,234.50"},
        {"float with precision", etFloat, 3, "2.5", "2.500"},
        {"float: a non-number reads 0", etFloat, 2, "abc", "0.00"},
        {"hex upper-cased", etHex, 0, "ff", "FF"},
        {"\"Error\" stays", etFloat, 2, "Error", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TAdvCustomDropDown e;
        e.SetEditType(c.type);
        e.SetPrecision(c.precision);
        e.SetTextValue(QString::fromLatin1(c.value));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shows));
    }
}

// Here the value is set first and the type afterwards, the reverse of the other tests, since the
// change of type is what has to deal with the old text.
TEST(DropDownEditTypes, ChangingTheTypeResetsValuesThatDoNotFit)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        TDropDownEditType to;
        const char* value;
        const char* shows;
    };
    // The change checks the text but does not convert it: "1.5" is neither a whole number nor
    // hexadecimal and becomes "0", while "ab" stays in lower case under etUppercase.
    const Case cases[] = {{etNumeric, "1.5", "0"}, {etNumeric, "15", "15"}, {etFloat, "x", "0"},
                          {etHex, "1A", "1A"},     {etHex, "1.5", "0"},    {etUppercase, "ab", "ab"}};
    for (const Case& c : cases) {
        TAdvCustomDropDown e;
        e.SetTextValue(QString::fromLatin1(c.value));
        e.SetEditType(c.to);
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shows)) << c.value << " -> " << int(c.to);
    }
    TAdvCustomDropDown p;
    p.SetEditType(etPassword);
    EXPECT_EQ(p.echoMode(), QLineEdit::Password);
    // Switching to a password edit leaves no undo step that could bring back an earlier text.
    EXPECT_FALSE(p.CanUndo());
}

TEST(DropDownEditTypes, NullValuesOnFocusLoss)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        TDropDownEditType type;
        int precision;
        bool allowNull;
        const char* value;
        const char* shows;
    };
    // An empty number becomes zero in the type's own format, "0" or "0.00", unless null values are
    // allowed, and then it stays empty. Values that are present are formatted on leaving too:
    // "1234" turns into "1,234.00". An empty string edit is left alone.
    const Case cases[] = {
        {etNumeric, 0, false, "", "0"},  {etNumeric, 0, true, "", ""},      {etFloat, 2, false, "", "0.00"},
        {etFloat, 2, true, "", ""},      {etFloat, 2, false, "1.5", "1.50"}, {etMoney, 2, false, "1234", "1,234.00"},
        {etString, 0, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " type " + std::to_string(c.type));
        TypingWindow w;
        w.e->SetEditType(c.type);
        w.e->SetPrecision(c.precision);
        w.e->SetAllowNumericNullValue(c.allowNull);
        // Bypasses the value formatting, so whatever the edit shows at the end was done by the
        // loss of focus.
        w.e->SetPlainText(QString::fromLatin1(c.value));
        w.other->setFocus();
        // Lets events queued by the focus change run before the text is checked.
        QApplication::processEvents();
        EXPECT_EQ(w.e->text(), QString::fromLatin1(c.shows));
    }
}

TEST(DropDownEditTypes, PastingFollowsTheType)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        const char* what;
        TDropDownEditType type;
        const char* start;
        const char* clip;
        const char* expected;
        int precision = 0;
        bool isSigned = false;
        const char* validChars = "";
    };
    // A paste is taken or refused as a whole: "ABC" with the valid characters "AB" adds nothing,
    // whereas typing it would let A and B through. The refused "-5" leaves "0" because the value
    // writer had turned the empty start into a zero.
    const Case cases[] = {
        {"valid characters accepted", etValidChars, "", "ABBA", "ABBA", 0, false, "AB"},
        {"valid characters refused", etValidChars, "", "ABC", "", 0, false, "AB"},
        {"numeric accepted", etNumeric, "1", "23", "123"},
        {"numeric: letters refused", etNumeric, "1", "2a", "1"},
        {"numeric: a sign refused unless Signed", etNumeric, "", "-5", "0"},
        {"numeric: a sign with Signed", etNumeric, "", "-5", "-5", 0, true},
        {"float: a fraction at precision 0 refused", etFloat, "1", ".5", "1"},
        {"float: re-rendered with the precision", etFloat, "", "2.5", "2.50", 2},
        {"hex: pasting changes nothing", etHex, "A", "B", "A"},
        {"upper case", etUppercase, "", "abc", "ABC"},
        {"alphanumeric refused", etAlphaNumeric, "", "a b", ""},
        {"string takes it", etString, "x", "yz", "xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingWindow w;
        w.e->SetEditType(c.type);
        w.e->SetPrecision(c.precision);
        w.e->SetSigned(c.isSigned);
        w.e->SetValidChars(QString::fromLatin1(c.validChars));
        w.e->SetTextValue(QString::fromLatin1(c.start));
        // An empty start may show as "0", so it is selected for the paste to replace it; pasting
        // "-5" then gives "-5" with no zero left beside it.
        if (QString::fromLatin1(c.start).isEmpty()) w.e->SelectAll();
        else w.e->setCursorPosition(static_cast<int>(w.e->text().size()));
        QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        QTest::keyClick(w.e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.e->text(), QString::fromLatin1(c.expected));
    }
}

TEST(DropDownEditTypes, APasteHandlerSeesTheResultAndMayRefuse)
{
    TypingWindow w;
    w.e->SetTextValue(QStringLiteral("ab"));
    w.e->setCursorPosition(1);
    QString seen;
    // The handler gets the text as it would be after the paste, not the clipboard's content: "XY"
    // at caret 1 of "ab" arrives as "aXYb". Setting allow to false leaves the edit untouched.
    w.e->OnClipboardPaste = [&](TObject*, const QString& value, bool& allow) {
        seen = value;
        allow = false;
    };
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    QTest::keyClick(w.e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringLiteral("aXYb"));
    EXPECT_EQ(w.e->text(), QStringLiteral("ab"));
}

// Fault mended: a non-editable edit took pasted text as its value.
TEST(DropDownEditTypes, ANonEditableEditRefusesAPaste)
{
    TypingWindow w;
    w.e->SetTextValue(QStringLiteral("ab"));
    w.e->SetEditorEnabled(false);
    bool asked = false;
    // Records any call, because the refusal has to come before the handler is asked; a handler
    // could otherwise approve a paste into a locked edit.
    w.e->OnClipboardPaste = [&](TObject*, const QString&, bool&) { asked = true; };
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    QTest::keyClick(w.e, Qt::Key_V, Qt::ControlModifier);
    // The direct call is a second way in besides Ctrl+V, and must obey the same refusal.
    w.e->PasteFromClipboard();
    EXPECT_EQ(w.e->text(), QStringLiteral("ab"));
    EXPECT_FALSE(asked);
}

// Fault mended: a copy of a password edit's settings showed its typed characters.
TEST(DropDownEditTypes, AssignFromAPasswordEditHidesTheCopysCharacters)
{
    TAdvCustomDropDown a, b;
    a.SetEditType(etPassword);
    b.Assign(a);
    EXPECT_EQ(b.EditType(), etPassword);
    EXPECT_EQ(b.echoMode(), QLineEdit::Password);
    // The way back: assigning from an ordinary edit has to lift the masking again, or the copy
    // would keep showing stars under a type that does not ask for them.
    TAdvCustomDropDown plain;
    b.Assign(plain);
    EXPECT_EQ(b.echoMode(), QLineEdit::Normal);
}

TEST(DropDownEditTypes, ClassifyingNumberTexts)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        const char* text;
        int kind;
    };
    // In these rows 0 stands for digits with at most one minus sign, 1 for numbers with
    // separators, 2 for texts that are no number and 5 for those needing hexadecimal letters.
    // "123" could be hexadecimal too but counts as 0, and "1-2" passes as 0 although its minus is
    // inside. "1,234,567" is accepted while "1,2,3" is not.
    const Case cases[] = {{"", 2},      {"123", 0},   {"-12", 0},     {"1-2", 0},  {"1.5", 1},    {"1,234.5", 1},
                          {",123", 2},  {"1,2,3", 2}, {"1.2.3", 2},   {"--1", 2},  {"FF", 5},     {"1a", 5},
                          {"-ff", 5},   {"x", 2},     {"1,234,567", 1}};
    for (const Case& c : cases) EXPECT_EQ(AdvDropDown::ClassifyNumberText(QString::fromLatin1(c.text)), c.kind) << c.text;
}

// A character that is no hexadecimal digit has the value 0; the hexadecimal edit still refuses it, typed
// or in a text it reads.
TEST(DropDownEditTypes, ANonHexCharacterIsWorthZeroAndStillRefused)
{
    struct Case {
        char c;
        int value;
    };
    for (const Case& c : {Case{'0', 0}, Case{'9', 9}, Case{'A', 10}, Case{'f', 15}, Case{'G', 0}, Case{'-', 0},
                          Case{' ', 0}, Case{'z', 0}})
        EXPECT_EQ(AdvDropDown::HexDigitValue(QChar::fromLatin1(c.c)), c.value) << c.c;
    // Since G is worth 0, the digit value alone cannot tell "1G" from "10"; the refusal rests on
    // the classification, and the whole text then reads 0.
    EXPECT_EQ(AdvDropDown::ClassifyNumberText(QStringLiteral("1G")), 2);
    EXPECT_EQ(AdvDropDown::HexTextToInt(QStringLiteral("1G")), 0);
    QWidget window;
    auto* e = new TAdvCustomDropDown(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    e->setFocus();
    e->SetEditType(etHex);
    e->SetTextValue(QString());
    // Selects whatever the empty value was written as, so the typed characters replace it.
    e->selectAll();
    // g and Z are dropped one by one and the rest goes in. The minus is accepted even between
    // digits, giving "1-f", so typing is looser than HexTextToInt, which reads such a text as 0.
    QTest::keyClicks(e, QStringLiteral("1gZ-f"));
    EXPECT_EQ(e->Text(), QStringLiteral("1-f"));
}

// Fault mended: hexadecimal texts wrapped around past 64 bits, and a '-' counted as the digit 0, so "-FF"
// read 255.
TEST(DropDownEditTypes, HexTextsReadWithTheirSignAndWithoutWrapping)
{
    struct Case {
        const char* text;
        long long value;
    };
    // The limit depends on the sign: 8000000000000000 is 2 to the 63rd, which fits a signed 64-bit
    // integer only as a negative value. Counting digits is therefore not enough, as 16 digits may
    // or may not fit. A refused text and an empty one both give 0, so the result does not tell
    // them apart from a real zero.
    const Case cases[] = {
        {"FF", 255},
        {"ff", 255},
        {"-FF", -255},
        {"7FFFFFFFFFFFFFFF", LLONG_MAX},
        {"-8000000000000000", LLONG_MIN},
        {"8000000000000000", 0},       // does not fit: no wrap to a negative value
        {"10000000000000000", 0},      // 17 digits would wrap to 0 .. by accident; refused anyway
        {"1FFFFFFFFFFFFFFFF", 0},      // would wrap to -1
        {"F-F", 0},                    // a sign inside the digits
        {"-", 0},
        {"", 0},
        {"G1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AdvDropDown::HexTextToInt(QString::fromLatin1(c.text)), c.value) << c.text;
    TAdvCustomDropDown e;
    e.SetEditType(etHex);
    e.SetTextValue(QStringLiteral("-ff"));
    EXPECT_DOUBLE_EQ(e.GetFloatValue(), -255.0);
    // Negative numbers are written as a sign and a magnitude. The two's complement form
    // FFFFFFFFFFFFFF01 would be too large to read back and would give 0.
    e.SetIntValue(-255);
    EXPECT_EQ(e.text(), QStringLiteral("-FF")) << "written so that it reads back";
}

// Fault mended: a value no 64-bit integer holds was written as "0", reported as a success.
TEST(DropDownEditTypes, AHexEditRefusesAFloatWithoutAWholeNumber)
{
    TAdvCustomDropDown e;
    e.SetEditType(etHex);
    e.SetFloatValue(-255.9);
    EXPECT_EQ(e.text(), QStringLiteral("-FF")) << "truncated towards zero";
    // Clears the flag left by the successful write, so that the loop can show that a refused value
    // changes neither the text nor the modified state.
    e.SetModified(false);
    // The limit lies near 9.22e18, so 9.3e18 is just outside on either side, and -9.2e18 below is
    // still accepted.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 9.3e18, -9.3e18}) {
        EXPECT_THROW(e.SetFloatValue(v), platform::EInvalidOp) << v;
        EXPECT_EQ(e.text(), QStringLiteral("-FF")) << v;
        EXPECT_FALSE(e.GetModified()) << v;
    }
    e.SetFloatValue(-9.2e18);
    EXPECT_EQ(e.Text(), QStringLiteral("-7FACF7419D980000"));
}

TEST(DropDownEditTypes, NumberConversionsNeverRaise)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    // Covers empty and half-typed numbers, an exponent too large for a double, and "nan" and
    // "inf", which common number parsers accept. The result must be finite for each of them.
    for (const char* t : {"", "-", "Error", "1e999", "abc", "1,2,3", ".", "--5", "nan", "inf"}) {
        EXPECT_NO_THROW({
            const double v = TAdvCustomDropDown::TextToFloat(QString::fromLatin1(t));
            EXPECT_TRUE(std::isfinite(v)) << t;
        });
        for (TDropDownEditType type : {etString, etNumeric, etFloat, etMoney, etHex}) {
            TAdvCustomDropDown e;
            e.SetEditType(type);
            // Puts the text in as it stands; the value writer would replace most of these with a
            // zero and hide the case.
            e.SetPlainText(QString::fromLatin1(t));
            EXPECT_NO_THROW(e.GetFloatValue()) << t;
            // A new precision has to cope with an unreadable text already in the edit.
            EXPECT_NO_THROW(e.SetPrecision(2)) << t;
        }
    }
    EXPECT_DOUBLE_EQ(TAdvCustomDropDown::TextToFloat(QStringLiteral("1,234.5")), 1234.5);
}

}  // namespace

// The sign toggle puts the caret one right of the selection's start (SelStart), whichever end the selection
// was made from, and leaves nothing selected.
TEST(DropDownEditTypes, TheSignToggleCountsFromTheSelectionsStart)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        const char* what;
        const char* start;
        int caret;
        Qt::Key selectKey;
        int presses;
        const char* expected;
        int caretAfter;
    };
    // In each row the caret ends before the same digit as the selection's start. In "123" with the
    // start at 1 the new minus moves it to 2, from whichever end the selection was made; in "-123"
    // with the start at 2 the removed minus moves it back to 1.
    const Case cases[] = {
        {"selected to the end", "123", 1, Qt::Key_End, 1, "-123", 2},
        {"selected to the left", "123", 3, Qt::Key_Left, 2, "-123", 2},
        {"minus removed, selected to the end", "-123", 2, Qt::Key_End, 1, "123", 1},
        {"nothing selected", "123", 2, Qt::Key_unknown, 0, "-123", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingWindow w;
        w.e->SetEditType(etNumeric);
        w.e->SetSigned(true);
        w.e->SetTextValue(QString::fromLatin1(c.start));
        w.e->setCursorPosition(c.caret);
        // Selecting with Shift and a key fixes which end the caret is on, which is what the first
        // two rows vary. With 0 presses the placeholder key is not sent.
        for (int i = 0; i < c.presses; ++i) QTest::keyClick(w.e, c.selectKey, Qt::ShiftModifier);
        QTest::keyClick(w.e, '-');
        EXPECT_EQ(w.e->text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(w.e->cursorPosition(), c.caretAfter);
        EXPECT_FALSE(w.e->hasSelectedText());
    }
}

// Ctrl+Z types the undo character, which the edit type filters like any other: the types that take only
// their own characters drop it, so the last typing stays.
TEST(DropDownEditTypes, CtrlZUndoesOnlyWhereTheTypeTakesItsCharacter)
{
    const LocaleSettingsOverride locale(separators(u'.', u','));
    struct Case {
        const char* what;
        TDropDownEditType type;
        // The last row adds character 26, the one Ctrl+Z types, to the list, and that alone makes
        // undo work for this type.
        const char* validChars;
        bool undone;
    };
    const Case cases[] = {
        {"string", etString, "", true},
        {"upper case", etUppercase, "", true},
        {"lower case", etLowerCase, "", true},
        {"numeric, with Ctrl held", etNumeric, "", true},
        {"float", etFloat, "", false},
        {"money", etMoney, "", false},
        {"hex", etHex, "", false},
        {"range", etRange, "", false},
        {"alphanumeric", etAlphaNumeric, "", false},
        {"valid characters without it", etValidChars, "12", false},
        {"valid characters listing it", etValidChars, "12\x1a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingWindow w;
        w.e->SetEditType(c.type);
        w.e->SetValidChars(QString::fromLatin1(c.validChars));
        w.e->SetPlainText(QStringLiteral("1"));
        w.e->setCursorPosition(1);
        // A typed character is needed here to give undo a step to take back, from "12" to "1".
        QTest::keyClick(w.e, '2');
        // Stops the test if the type did not take the 2; otherwise the text would still be "1" and
        // look like a successful undo.
        ASSERT_EQ(w.e->text(), QStringLiteral("12"));
        QTest::keyClick(w.e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.e->text(), c.undone ? QStringLiteral("1") : QStringLiteral("12"));
    }
}
