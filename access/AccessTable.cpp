// The access-table window pattern: services, cell numbers and rules, the file's load and store steps, and
// the window every table editor is built from.
#include "access/AccessTable.h"

#include "controls/foundation/AdvObj_button.h"
#include "platform/FileUtils.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QResizeEvent>
#include <QSet>

#include <algorithm>

// ---- Services ----------------------------------------------------------------------------------------

AccessServices& accessServices()
{
    // The object is built on the first call, so the program can fill it from any point of
    // start-up. Callers get the same object by reference, so a service assigned later is seen by
    // windows that already exist.
    static AccessServices s;
    return s;
}

QString accessText(int n)
{
    // Calling an empty std::function throws std::bad_function_call, so the service is tested
    // before the call. The other services in this code are guarded in the same way at their point
    // of use.
    const auto& t = accessServices().text;
    return t ? t(n) : QString();
}

// ---- Values and rules --------------------------------------------------------------------------------

int cellNumberDef(const QString& text, int def)
{
    int v;
    if (!platform::TryStrToInt(text, v)) return def;
    // Hexadecimal digits wrap into the sign; a value past the signed range does not fit.
    const QString t = platform::TrimLeft(text);
    const bool negative = t.startsWith(QLatin1Char('-'));
    const bool decimal = !t.contains(QLatin1Char('$')) && !t.contains(QLatin1Char('x')) && !t.contains(QLatin1Char('X'));
    // A sign that contradicts the text shows that the digits wrapped. "$FFFFFFFF" converts to -1
    // without a minus sign and gives def, while "-$1" is also -1 but carries its sign and is
    // returned.
    if (!decimal && (negative ? v > 0 : v < 0)) return def;
    return v;
}

// -1 stands both for "not a number" and for a real -1. The rules below therefore test for v >= 0
// first, and no negative cell passes them.
int cellNumber(const QString& text) { return cellNumberDef(text, -1); }

Rule rangeRule(int column, int lo, int hi, int text)
{
    Rule r;
    r.column = column;
    r.text = text;
    // The bounds are captured by value, so the rule can be kept and copied after this call
    // returns. With lo 1 and hi 127, "127" and "$7F" pass and "128" fails. The separate v >= 0
    // test matters when lo is negative: an empty cell reads as -1 and must still fail.
    r.passes = [lo, hi](const QString& cell, int) {
        const int v = cellNumber(cell);
        return v >= 0 && v >= lo && v <= hi;
    };
    return r;
}

Rule oneOfRule(int column, std::vector<int> values, int text)
{
    Rule r;
    r.column = column;
    r.text = text;
    // The list moves into the closure, so copies of the Rule carry their own values and do not
    // depend on the caller's vector.
    r.passes = [values = std::move(values)](const QString& cell, int) {
        const int v = cellNumber(cell);
        // Because of the v >= 0 test, putting -1 in the list does not make an empty or unreadable
        // cell acceptable.
        return v >= 0 && std::find(values.begin(), values.end(), v) != values.end();
    };
    return r;
}

Rule notInRangesRule(int column, std::vector<std::pair<int, int>> ranges, int text)
{
    Rule r;
    r.column = column;
    r.text = text;
    r.passes = [ranges = std::move(ranges)](const QString& cell, int) {
        const int v = cellNumber(cell);
        // This must come before the ranges: a text that is no number reads as -1, lies outside
        // ordinary ranges and would otherwise pass.
        if (v < 0) return false;
        // Both ends belong to the range. With {10, 20} the values 9 and 21 pass, 10 and 20 fail;
        // an empty list lets through any number from 0 up.
        for (const auto& [lo, hi] : ranges)
            if (v >= lo && v <= hi) return false;
        return true;
    };
    return r;
}

Rule byteRule(int column, int text, LimitSuffix suffix)
{
    Rule r;
    r.column = column;
    r.text = text;
    r.suffix = suffix;
    // The suffix selects the comparison as well as the number shown in the message. With limit 8,
    // LimitMinusOne accepts 0 to 7 and Limit accepts 0 to 8. LimitSuffix::None also takes the
    // strict comparison, but the message then ends without a bound.
    const bool inclusive = suffix == LimitSuffix::Limit;
    r.passes = [inclusive](const QString& cell, int limit) {
        const int v = cellNumber(cell);
        return v >= 0 && (inclusive ? v <= limit : v < limit);
    };
    return r;
}

Rule ipAddressRule(int column, int text)
{
    Rule r;
    r.column = column;
    r.text = text;
    r.passes = [](const QString& cell, int) {
        // The service is looked up when a cell is checked, not when the rule is made, so window
        // descriptions can be built before the program has filled the services.
        const auto& notValid = accessServices().ipAddressNotValid;
        // The service answers "not valid", hence the negation. Without a service the cell fails
        // instead of passing unchecked.
        return notValid && !notValid(cell);
    };
    return r;
}

ColumnSpec numberColumn(const char* attribute, int width, TColor colour, int count)
{
    ColumnSpec c{attribute, width, colour, edComboList};
    c.comboNumbers = count;
    return c;
}

ColumnSpec positionColumn(const char* attribute, int width, TColor colour)
{
    ColumnSpec c{attribute, width, colour, edComboList};
    // Only a mark is set here, because the limit is not known until setLimits has run.
    // fillPositionLists then makes the choices.
    c.limitChoices = true;
    return c;
}

Rule onlyWhen(Rule r, int column, std::function<bool(int)> cond)
{
    // The rule comes in by value and goes out changed, so this wraps around any of the helpers
    // above. A rule holds one condition: wrapping it twice keeps the outer one and does not
    // combine them. The condition receives -1 when the other cell is no number.
    r.whenColumn = column;
    r.when = std::move(cond);
    return r;
}

// Rules over the whole row.
Rule rowRule(int text, std::function<bool(const QStringList& row, int limit, QString& appended)> check)
{
    Rule r;
    // No single column applies. Controllo_dati prefers rowPasses when it is set, so column and
    // passes are not used for this rule.
    r.column = -1;
    r.text = text;
    r.rowPasses = [check = std::move(check)](TAdvColumnGrid* g, int row, int limit, QString& appended) {
        QStringList cells;
        // ColCount leaves hidden columns out, so they are added back to reach every real column.
        // The index in the list is then the real column number, with the row caption at index 0: 7
        // visible and 2 hidden columns give entries 0 to 8.
        for (int c = 0; c < g->ColCount() + g->NumHiddenColumns(); ++c) cells << g->Cells(c, row);
        return check(cells, limit, appended);
    };
    return r;
}

// ---- The file ----------------------------------------------------------------------------------------

AccessFileShape fileShapeOf(const WindowSpec& spec)
{
    AccessFileShape shape;
    shape.root = QString::fromLatin1(spec.root);
    for (const TableSpec& t : spec.tables) {
        AccessFileShape::Group g;
        g.name = QString::fromLatin1(t.group);
        // Column 0 holds the row captions and has no attribute, so the loop starts at 1. From here
        // on attribute a belongs to real column a + 1, and the loading and saving code relies on
        // that shift.
        for (size_t c = 1; c < t.columns.size(); ++c) {
            g.attributes << QString::fromLatin1(t.columns[c].attribute);
            // A null QString, as opposed to a merely empty one, marks a column without a default.
            // readAccessFile tests for it with isNull().
            g.defaults << (t.columns[c].missingDefault ? QString::fromUtf8(t.columns[c].missingDefault) : QString());
        }
        g.rows = t.dataRows;
        // keyColumn counts real columns and keyAttribute counts attributes, so key column 1
        // becomes attribute 0.
        g.keyAttribute = t.keyColumn - 1;
        shape.groups.push_back(g);
    }
    return shape;
}

namespace {
// The cells hold numbers, choices, addresses and short names: 64 bytes a value is several times what the
// rules let through, with room left for a long mnemonic here and there.
constexpr qint64 kValueRoom = 64;
constexpr qint64 kRowMarkup = 16;     // indent, "<row", " />", line end
constexpr qint64 kFileMarkup = 4096;  // root, group elements, version comment
}  // namespace

// Adds up an upper size from the shape alone, and the same figure bounds both reading and saving.
// For one group "Grp" of 10 rows with attributes "A" and "Max", a row takes 16 + (1 + 4 + 64) + (3
// + 4 + 64) = 156 bytes and the file 4096 + 2 * 3 + 16 + 10 * 156 = 5678. Changing a room constant
// changes which existing files can still be opened.
qint64 accessFileLimit(const AccessFileShape& shape)
{
    qint64 bytes = kFileMarkup;
    for (const AccessFileShape::Group& g : shape.groups) {
        qint64 row = kRowMarkup;
        for (const QString& a : g.attributes) row += a.size() + 4 + kValueRoom;  // ' name="value"'
        // The group name counts twice, for the opening and the closing tag. Rows count at full
        // table size, however few are filled.
        bytes += 2 * g.name.size() + kRowMarkup + static_cast<qint64>(g.rows) * row;
    }
    return bytes;
}

AccessLoad readAccessFile(const TXMLDocument& doc, const AccessFileShape& shape)
{
    AccessLoad load;
    // Set before anything is looked up: a document without a root or without its groups still
    // counts as parsed, and what is absent goes into the lists instead of error.
    load.parsed = true;
    const TXMLNode root = doc.DocumentElement();
    for (const AccessFileShape::Group& g : shape.groups) {
        // rows, dropped and unkeyed each get their entry before the test for a missing group, so
        // index t means the same table in all three even when a group is skipped.
        load.rows.emplace_back();
        load.dropped.push_back(0);
        load.unkeyed.push_back({0, 0, g.attributes.value(g.keyAttribute)});
        // Without a root the lookup yields a null node, so every group of the shape is listed as
        // missing.
        const TXMLNode group = root ? root.ChildNodes().FindNode(g.name) : TXMLNode();
        if (!group) {
            load.missingGroups << g.name;
            continue;
        }
        std::vector<QStringList>& rows = load.rows.back();
        for (TXMLNode n = group.ChildNodes().First(); n; n = n.NextSibling()) {
            // Rows past the table's room are counted but not kept, since the grid has no cells for
            // them. With room for 16 rows and 18 in the file, 16 are kept and dropped becomes 2.
            if (static_cast<int>(rows.size()) >= g.rows) {
                ++load.dropped.back();
                continue;
            }
            QStringList cells;
            for (int a = 0; a < g.attributes.size(); ++a) {
                bool found = false;
                const QString v = n.Attribute(g.attributes[a], &found);
                // The size test lets a shape list fewer defaults than attributes; those left over
                // count as having none.
                const bool hasDefault = a < g.defaults.size() && !g.defaults[a].isNull();
                // An attribute that is present but empty keeps its empty text. The default applies
                // only when the attribute is absent, and only an absent one without a default
                // counts as a missing value.
                cells << (found || !hasDefault ? v : g.defaults[a]);
                if (!found && !hasDefault) ++load.missingValues;
            }
            rows.push_back(cells);
        }
        // A save keeps the rows above the first blank key; what it drops must hold nothing.
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!platform::Trim(rows[r].value(g.keyAttribute)).isEmpty()) continue;
            bool holds = false;
            // Looks from the first blank key down to the last row for any cell with text. Trailing
            // rows that are blank throughout are therefore not reported.
            for (size_t k = r; k < rows.size() && !holds; ++k)
                for (const QString& v : rows[k]) holds = holds || !platform::Trim(v).isEmpty();
            if (holds) {
                // Rows are reported counting from 1. If five rows were read, the third has a blank
                // key and the fourth holds text, row is 3 and lost is 5 - 2 = 3.
                load.unkeyed.back().row = static_cast<int>(r) + 1;
                load.unkeyed.back().lost = static_cast<int>(rows.size() - r);
            }
            // Only the first blank key matters, because the rows below it are lost together with
            // it.
            break;
        }
    }
    return load;
}

// Works on a document of its own, so no window's XML1 is touched. After a failed parse the result
// has parsed false, the reason in error and empty lists.
AccessLoad loadAccessBytes(const QByteArray& bytes, const AccessFileShape& shape)
{
    TXMLDocument doc;
    doc.SetActive(true);
    if (!doc.LoadFromBytes(bytes)) {
        AccessLoad load;
        load.error = doc.LastError();
        return load;
    }
    return readAccessFile(doc, shape);
}

void writeAccessFile(TXMLDocument& doc, const AccessFileShape& shape, const QString& version,
                     const std::vector<std::vector<QStringList>>& rows)
{
    doc.SetActive(true);
    // The document is built anew from the shape, so elements and attributes the shape does not
    // know are not carried over from a file loaded earlier.
    doc.Clear();
    TXMLNode root = doc.AddChild(shape.root);
    doc.AddComment(QStringLiteral("SW_VERSION = ") + version);
    for (size_t t = 0; t < shape.groups.size(); ++t) {
        const AccessFileShape::Group& g = shape.groups[t];
        TXMLNode group = root.AddChild(g.name);
        // The group element has been added by now, so a table without rows still leaves its group
        // in the file and the next reading does not report it as missing.
        if (t >= rows.size()) continue;
        for (const QStringList& cells : rows[t]) {
            TXMLNode row = group.AddChild(QStringLiteral("row"));
            // A row shorter than the attribute list gets empty texts for the rest, so each
            // attribute of the shape is set on each row.
            for (int a = 0; a < g.attributes.size(); ++a) row.SetAttribute(g.attributes[a], a < cells.size() ? cells[a] : QString());
        }
    }
}

// ---- Building the window -----------------------------------------------------------------------------

namespace {
constexpr int kTitleHeight = 69;
constexpr int kButtonPanelHeight = 40;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
// The button width of 110 plus a gap of 8. The sixth button starts at 16 + 5 * 118 = 606 and ends
// at 716, inside the default client width of 798.
constexpr int kButtonStep = 118;
constexpr TColor kWindowColour = 15595512;  // RGB 248, 247, 237

// Qt does not fill a plain child widget's background by itself, so the palette colour needs
// autoFillBackground to show. The widget's own palette is changed and set back, which keeps its
// other colours.
void paintBackground(QWidget* w, TColor colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::ToQColor(colour));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The size is in pixels, not points, so the text keeps its proportion to the fixed pixel positions
// used for the title and buttons.
QFont pixelFont(const QString& family, int pixels, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The label is left without a caption: FormCreate sets the software code, and Set_Lang sets the
// description.
TLabel* titleLabel(QWidget* parent, const char* name, int left, int top, const QFont& font)
{
    auto* l = new TLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(left, top);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::gray);
    l->setPalette(pal);
    return l;
}
}  // namespace

TAccessTableForm::TAccessTableForm(WindowSpec spec, QWidget* owner) : TForm(owner), spec_(std::move(spec))
{
    // Reads spec_, because the parameter has already been moved from. The const char* members of
    // the spec are not copied as texts, so what they point to must outlive the window; string
    // literals do.
    setObjectName(QString::fromLatin1(spec_.formName));
    SetClientSize(spec_.clientWidth, spec_.clientHeight);
    // The hint lists are plain texts: they are there, and follow the language, before the window is built.
    fillHintLists();
}

void TAccessTableForm::fillHintLists()
{
    for (size_t t = 0; t < hintLists_.size(); ++t) {
        // Cleared first because this runs again at each language change; appending alone would
        // keep the old texts in front. Lists without a table stay empty.
        hintLists_[t].clear();
        if (t < spec_.tables.size())
            for (int n : spec_.tables[t].hintTexts) hintLists_[t].append(accessText(n));
    }
}

// Makes the controls in dependency order: title, page control, tables, buttons, and last
// FormCreate, which fills and places all of them. A new control that Set_Lang or layOut uses has
// to exist before that last call.
void TAccessTableForm::BuildControls()
{
    const QString face = spec_.windowFace ? QString::fromLatin1(spec_.windowFace) : gridFace();
    setFont(pixelFont(face, 11, false));
    paintBackground(this, kWindowColour);

    P_Title = new TPanel(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    P_Title->SetBevelOuter(bvNone);
    P_Title->SetBevelInner(bvNone);
    paintBackground(P_Title, kWindowColour);
    L_SW_Code = titleLabel(P_Title, "L_SW_Code", 16, 8, pixelFont(QStringLiteral("Verdana"), 32, false));
    L_SW_Desc = titleLabel(P_Title, "L_SW_Desc", 16, 42, pixelFont(QStringLiteral("Verdana"), 11, true));

    // One table needs no page control: its grid lies between the panels.
    if (spec_.tables.size() > 1) {
        PageControl1 = new TPageControl(this);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
    }
    // The page control, if there is one, must exist by now: buildTables uses it to decide whether
    // a grid goes on a tab sheet or directly on the form.
    buildTables();

    P_Button = new TPanel(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    paintBackground(P_Button, kWindowColour);
    // Pointers to the members let one loop fill them all. The order must match names and the
    // buttonTexts and buttonHintTexts of the spec, which are read by the same index.
    FormPart<TLbButton>* buttons[] = {&Btn_OK, &Btn_Cancel, &Btn_DelRow, &Btn_InsRow, &Btn_CopyRow, &Btn_PasteRow};
    const char* names[] = {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new TLbButton(P_Button);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->SetBounds(16 + i * kButtonStep, 6, kButtonWidth, kButtonHeight);
        b->SetStyle(bsEncarta);
        b->SetColor(kWindowColour);
        // In a TColor the low byte is red, so this is red 255, green 128, blue 0: orange.
        b->SetColorWhenDown(0x0080FF);
        b->SetHotTrackColor(clYellow);
        b->SetLightColor(clGray);
        b->SetShadowColor(clGray);
        *buttons[i] = b;
    }
    // Buttons beyond buttonCount are made and then hidden, so Set_Lang and the handler assignments
    // below need no test for missing ones.
    for (int i = spec_.buttonCount; i < 6; ++i) (*buttons[i])->setVisible(false);
    // Cancel needs no handler, as its modal result closes the window without saving. OK has no
    // such result here; Btn_OKClick sets it only after a successful save.
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRowClick(s); };
    Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsRowClick(s); };
    Btn_CopyRow->OnClick = [this](TObject* s) { Btn_CopyRowClick(s); };
    Btn_PasteRow->OnClick = [this](TObject* s) { Btn_PasteRowClick(s); };

    FormCreate(this);
}

TAccessTableForm::~TAccessTableForm() = default;

QString TAccessTableForm::gridFace() const { return spec_.canopenLook ? QStringLiteral("Tahoma") : QStringLiteral("Verdana"); }

// Makes one grid per TableSpec and adds to sheets_ and grids_ in step, so index t names the same
// table in spec_.tables, sheets_ and grids_.
void TAccessTableForm::buildTables()
{
    TFont cells;
    cells.SetName(gridFace());
    cells.SetHeight(-11);
    for (const TableSpec& t : spec_.tables) {
        TTabSheet* sheet = nullptr;
        if (PageControl1.get()) {
            sheet = new TTabSheet(PageControl1);
            sheet->setObjectName(QString::fromLatin1(t.sheetName));
        }
        auto* g = new TAdvColumnGrid(sheet ? static_cast<QWidget*>(sheet) : this);
        g->setObjectName(QString::fromLatin1(t.gridName));
        g->BeginLoading();
        // Before the columns are made: each column item starts from the grid's font.
        g->SetFont(cells);
        g->SetColCount(static_cast<int>(t.columns.size()));
        // One row more than the data rows, for the header in row 0. Data rows run from 1 to
        // dataRows.
        g->SetRowCount(t.dataRows + 1);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goColSizing);
        o.Include(Grids::goRangeSelect);
        if (spec_.canopenLook) o.Include(Grids::goDrawFocusSelected);
        g->SetOptions(o);
        g->SetScrollBars(Grids::ssBoth);
        g->SetShowHint(true);
        // Headers sized for a narrow face would wrap into half-hidden second lines with a wider one.
        g->SetWordWrap(false);
        if (spec_.canopenLook) {
            g->SetDefaultRowHeight(21);
            g->ControlLook().SetControlStyle(csWinXP);
        }
        TFont fixed = cells;
        fixed.SetStyle({fsBold});
        g->SetFixedFont(fixed);
        g->SetActiveCellFont(fixed);
        for (size_t c = 0; c < t.columns.size(); ++c) {
            TGridColumnItem& item = *g->Columns()[static_cast<int>(c)];
            item.SetWidth(t.columns[c].width);
            // Column 0 takes the window colour whatever its ColumnSpec says, so that the row
            // captions blend with the background.
            item.SetColor(c == 0 ? kWindowColour : t.columns[c].colour);
            item.SetEditor(t.columns[c].editor);
            item.SetFont(cells);
            item.SetHeaderFont(fixed);
            if (t.columns[c].editor == edDataCheckBox) item.SetAlignment(taCenter);
            // A column may have both kinds of choices: the fixed texts come first, then the
            // numbers. A column with limitChoices alone gets nothing here and waits for
            // fillPositionLists.
            if (!t.columns[c].comboItems.isEmpty() || t.columns[c].comboNumbers > 0) {
                TStringList items;
                for (const QString& i : t.columns[c].comboItems) items.Add(i);
                for (int n = 0; n < t.columns[c].comboNumbers; ++n) items.Add(QString::number(n));
                item.SetComboItems(items);
            }
        }
        // The form stores the find bar's texts (the grid sets them only for a grid placed anew).
        g->SearchFooter().SetDesignTexts();
        g->Loaded();
        // Hidden from the last so the real indexes of the others stay put while hiding.
        for (int c = static_cast<int>(t.columns.size()) - 1; c > 0; --c)
            if (t.columns[c].hidden) g->HideColumn(c);
        if (!spec_.canopenLook) g->SetRowHeights(0, 22);
        if (spec_.gridEvents) {
            g->OnKeyPress = [this](TObject* s, QChar& k) { sgaKeyPress(s, k); };
            g->OnGridHint = [this](TObject* s, int r, int c, QString& h) { sgaGridHint(s, r, c, h); };
            g->OnDblClickCell = [this](TObject* s, int r, int c) { sgaDblClickCell(s, r, c); };
        }
        // On a tab sheet a layout makes the grid fill the page. A grid placed directly on the form
        // has no layout and gets its bounds from layOut.
        if (sheet) {
            auto* lay = new QVBoxLayout(sheet);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(g);
        }
        // A null sheet is stored for a single table, which keeps the indexes aligned; users of
        // sheets_ must test for it.
        sheets_.push_back(sheet);
        grids_.push_back(g);
    }
}

void TAccessTableForm::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(accessServices().swCode ? accessServices().swCode() : QString());
    SetClientSize(spec_.clientWidth, spec_.clientHeight);
    layOut();
    Set_Lang();
}

void TAccessTableForm::layOut()
{
    // A resize event can arrive before the controls are made, so nothing is placed until the
    // panels and at least one grid exist.
    if (!Built() || !P_Title.get() || !P_Button.get() || grids_.empty()) return;
    const int w = ClientWidth(), h = ClientHeight();
    P_Title->SetBounds(0, 0, w, kTitleHeight);
    P_Button->SetBounds(0, h - kButtonPanelHeight, w, kButtonPanelHeight);
    QWidget* tables = PageControl1.get() ? static_cast<QWidget*>(PageControl1.get()) : grids_.front();
    // At the default height of 337 the tables get 337 - 69 - 40 = 228 pixels. The lower bound of 0
    // prevents a negative height when the window is smaller than both panels together.
    tables->setGeometry(0, kTitleHeight, w, std::max(0, h - kTitleHeight - kButtonPanelHeight));
}

void TAccessTableForm::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    // A window that can be sized keeps the title across the top, the buttons across the bottom and the
    // tables between them.
    layOut();
}

void TAccessTableForm::Set_Lang()
{
    // The hint lists are refreshed even for a window whose controls are not made yet. The other
    // captions can wait, because FormCreate calls this again after the build.
    fillHintLists();
    if (!Built()) return;
    SetCaption(accessText(spec_.captionText));
    L_SW_Desc->SetCaption(accessText(spec_.descText));
    TLbButton* buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        buttons[i]->SetCaption(accessText(spec_.buttonTexts[i]));
        buttons[i]->SetHint(accessText(spec_.buttonHintTexts[i]));
    }
    for (size_t t = 0; t < spec_.tables.size(); ++t) {
        const TableSpec& ts = spec_.tables[t];
        if (sheets_[t]) sheets_[t]->SetCaption(accessText(ts.tabText));
        for (size_t c = 0; c < ts.columns.size(); ++c) {
            // With firstHeaderText 200, column 3 takes text 203. A column with its own headerText
            // still uses up its place in the run, so the columns after it do not move up.
            const QString header = accessText(ts.columns[c].headerText ? ts.columns[c].headerText : ts.firstHeaderText + static_cast<int>(c));
            if (spec_.headersInCells) grids_[t]->SetCells(static_cast<int>(c), 0, header);
            else grids_[t]->Columns()[static_cast<int>(c)]->SetHeader(header);
        }
    }
}

// ---- Showing ---------------------------------------------------------------------------------------

void TAccessTableForm::FormShow(TObject*)
{
    for (size_t t = 0; t < grids_.size(); ++t) {
        TAdvColumnGrid* g = grids_[t];
        const auto& caption = spec_.tables[t].rowCaption;
        // An editor left open at the last closing would write into the new table.
        g->CommitInplaceEdit();
        // The highest real column. Hidden columns are cleared too, since they are saved like the
        // others and would otherwise carry values from the previous opening into the file.
        const int last = g->ColCount() + g->NumHiddenColumns() - 1;
        for (int r = 1; r < g->RowCount(); ++r) {
            g->SetCells(0, r, caption ? caption(r) : QString::number(r));
            for (int c = 1; c <= last; ++c) {
                const char* blank = c < static_cast<int>(spec_.tables[t].columns.size()) ? spec_.tables[t].columns[c].blankText : nullptr;
                g->SetCells(c, r, blank ? QString::fromUtf8(blank) : QString());
            }
        }
    }
    if (PageControl1.get()) PageControl1->SetActivePageIndex(0);
    // The limits must be set before the position lists, which are made from them. A window that
    // overrides setLimits has its own values in place by then.
    setLimits();
    fillPositionLists();

    const QString path = accessServices().filePath ? accessServices().filePath(spec_.file) : QString();
    bool fileRead = false;
    unreadFile_.clear();
    // A file that does not exist is no error: the tables stay blank, no message appears and opened
    // receives false.
    if (!path.isEmpty() && platform::FileExists(path)) {
        XML1.SetActive(true);
        AccessLoad load;
        const AccessFileShape shape = fileShapeOf(spec_);
        // After a failed reading load.rows is empty, so the copying below does nothing. The reason
        // is kept in unreadFile_, where Btn_OKClick finds it and asks before replacing the file.
        if (!XML1.LoadFromFile(path, accessFileLimit(shape))) load.error = unreadFile_ = XML1.LastReason();
        else load = readAccessFile(XML1, shape);
        for (size_t t = 0; t < load.rows.size() && t < grids_.size(); ++t) {
            const std::vector<QStringList>& rows = load.rows[t];
            for (size_t r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c) grids_[t]->SetCells(c + 1, static_cast<int>(r) + 1, rows[r][c]);
        }
        reportLoad(path, load);
        fileRead = load.parsed;
    }
    // Runs with the limits, lists and loaded cells in place, so an override can fill the tables
    // further. fileRead is false both for an absent file and for an unreadable one.
    opened(fileRead);
    // Comes after opened, so a copy flag set there does not survive the opening.
    copyFlags_.fill(false);
    if (!grids_.empty()) grids_.front()->SetFocus();
}

void TAccessTableForm::setLimits()
{
    for (size_t t = 0; t < spec_.tables.size() && t < limits_.size(); ++t) limits_[t] = spec_.tables[t].limit;
}

void TAccessTableForm::fillPositionLists()
{
    for (size_t t = 0; t < grids_.size() && t < limits_.size(); ++t)
        for (size_t c = 0; c < spec_.tables[t].columns.size(); ++c) {
            if (!spec_.tables[t].columns[c].limitChoices) continue;
            TStringList items;
            // Limit 8 gives the choices 0 to 7, the same span that byteRule accepts with
            // LimitMinusOne. Limit 0 gives an empty list.
            for (int n = 0; n < limits_[t]; ++n) items.Add(QString::number(n));
            grids_[t]->Columns()[static_cast<int>(c)]->SetComboItems(items);
        }
}

void TAccessTableForm::reportLoad(const QString& path, const AccessLoad& load)
{
    const QString file = QDir::toNativeSeparators(path);
    if (!load.parsed) {
        // Passing both texts to one arg call replaces them in a single pass, so a "%1" or "%2"
        // inside the path is not taken for a placeholder.
        MessageDlg(accessText(Text_Unreadable).arg(file, load.error),
                   mtError, mbOK);
        return;
    }
    QStringList problems;
    for (const QString& g : load.missingGroups)
        problems << accessText(Text_No_Group).arg(g);
    if (load.missingValues > 0)
        problems << accessText(Text_Missing_Values).arg(load.missingValues);
    for (size_t t = 0; t < load.dropped.size() && t < spec_.tables.size(); ++t)
        if (load.dropped[t] > 0)
            problems << accessText(Text_Rows_Dropped)
                            .arg(QString::fromLatin1(spec_.tables[t].group))
                            .arg(load.dropped[t])
                            .arg(spec_.tables[t].dataRows);
    for (size_t t = 0; t < load.unkeyed.size() && t < spec_.tables.size(); ++t) {
        const AccessLoad::Unkeyed& u = load.unkeyed[t];
        // Row 0 is the mark for "nothing lost", since data rows count from 1.
        if (u.row == 0) continue;
        problems << accessText(Text_Row_Without_Key)
                        .arg(u.row)
                        .arg(QString::fromLatin1(spec_.tables[t].group))
                        .arg(u.key)
                        .arg(u.lost);
    }
    if (!problems.isEmpty())
        MessageDlg(accessText(Text_Not_Complete).arg(file) + QStringLiteral("\n- ") + problems.join(QStringLiteral("\n- ")), mtWarning, mbOK);
}

// ---- Importing another file ----------------------------------------------------------------------

AccessLoad TAccessTableForm::loadOtherFile(AccessFile file, const AccessFileShape& shape)
{
    AccessLoad load;
    const QString path = accessServices().filePath ? accessServices().filePath(file) : QString();
    // An absent file returns quietly with parsed false and an empty error. The caller can tell it
    // from an unreadable one, which has been reported and carries its reason.
    if (path.isEmpty() || !platform::FileExists(path)) return load;
    // Borrows the window's own document. That does not disturb a later save, because
    // writeAccessFile clears it and builds it from the grids.
    XML1.SetActive(true);
    if (!XML1.LoadFromFile(path, accessFileLimit(shape))) {
        load.error = XML1.LastReason();
        reportLoad(path, load);
        return load;
    }
    // The other file is only read, never written again: what its rows lack costs nothing and is not named.
    return readAccessFile(XML1, shape);
}

void TAccessTableForm::fillTables(const AccessLoad& load, const std::vector<std::vector<int>>& columns)
{
    // Stops at the shortest of the three lists, so tables without loaded rows or without a column
    // map keep their cells.
    for (size_t t = 0; t < load.rows.size() && t < grids_.size() && t < columns.size(); ++t) {
        const std::vector<QStringList>& rows = load.rows[t];
        // The other file's shape may have more room than this grid, so rows past the last grid row
        // are left out. With the map {2, -1, 1}, attribute 0 goes to column 2, attribute 1 is
        // skipped and attribute 2 goes to column 1.
        for (size_t r = 0; r < rows.size() && static_cast<int>(r) + 1 < grids_[t]->RowCount(); ++r)
            for (int a = 0; a < rows[r].size() && a < static_cast<int>(columns[t].size()); ++a)
                if (columns[t][a] > 0) grids_[t]->SetCells(columns[t][a], static_cast<int>(r) + 1, rows[r][a]);
    }
}

// ---- Checking and saving ---------------------------------------------------------------------------

bool TAccessTableForm::Controllo_dati()
{
    for (size_t t = 0; t < spec_.tables.size(); ++t) {
        const TableSpec& ts = spec_.tables[t];
        TAdvColumnGrid* g = grids_[t];
        // A table can be measured against another one's limit. If the index lies outside limits_,
        // the fixed limit of the spec serves instead.
        const size_t measured = ts.limitTable >= 0 ? static_cast<size_t>(ts.limitTable) : t;
        const int limit = measured < limits_.size() ? limits_[measured] : ts.limit;
        for (int r = 1; r < g->RowCount(); ++r) {
            // Ends at the first blank key, exactly as Table_Rows_To_Save does. The two must stay
            // alike: otherwise rows would be saved unchecked, or rows that are not saved would
            // block OK.
            if (platform::Trim(g->Cells(ts.keyColumn, r)).isEmpty()) break;
            // A row the filter refuses skips its rules, but the check goes on with the next row,
            // and the refused row is still saved.
            if (ts.rowChecked && !ts.rowChecked(g, r)) continue;
            for (const Rule& rule : ts.rules) {
                if (rule.when && !rule.when(cellNumber(g->Cells(rule.whenColumn, r)))) continue;
                QString appended;
                if (rule.rowPasses ? rule.rowPasses(g, r, limit, appended) : rule.passes(g->Cells(rule.column, r), limit))
                    continue;
                // Changes only the number named in the message. The rule itself has been measured
                // against limit above.
                const int named = rule.suffixTable >= 0 && static_cast<size_t>(rule.suffixTable) < limits_.size() ? limits_[rule.suffixTable] : limit;
                QString msg = accessText(spec_.errorRowText) + QString::number(r) + accessText(rule.text);
                // The bound shown is the highest value allowed: a limit of 8 ends the message with
                // 7.
                if (rule.suffix == LimitSuffix::LimitMinusOne) msg += QString::number(named - 1);
                else if (rule.suffix == LimitSuffix::Limit) msg += QString::number(named);
                msg += appended;
                MessageDlg(msg, mtError, mbOK);
                return false;
            }
        }
    }
    return true;
}

std::vector<std::vector<QStringList>> TAccessTableForm::Table_Rows_To_Save() const
{
    std::vector<std::vector<QStringList>> tables;
    for (size_t t = 0; t < spec_.tables.size(); ++t) {
        const TableSpec& ts = spec_.tables[t];
        TAdvColumnGrid* g = grids_[t];
        tables.emplace_back();
        for (int r = 1; r < g->RowCount(); ++r) {
            if (platform::Trim(g->Cells(ts.keyColumn, r)).isEmpty()) break;
            QStringList cells;
            // The columns are taken in spec order from 1 on, hidden ones included. This matches
            // the attribute order of fileShapeOf, and an override must keep that order because
            // writeAccessFile pairs cells and attributes by position.
            for (size_t c = 1; c < ts.columns.size(); ++c) cells << g->Cells(static_cast<int>(c), r);
            tables.back().push_back(cells);
        }
    }
    return tables;
}

bool TAccessTableForm::commitEdit()
{
    bool ok = true;
    // The commit stands on the left of && so that it runs for every grid, even after an earlier
    // one has refused its text.
    for (TAdvColumnGrid* g : grids_) ok = g->CommitInplaceEdit() && ok;
    return ok;
}

void TAccessTableForm::Btn_OKClick(TObject*)
{
    // The open editor is committed first, so the check and the save both see the text just typed.
    // If either step fails, the window stays open and nothing is written.
    if (!commitEdit() || !Controllo_dati()) return;
    const QString path = accessServices().filePath ? accessServices().filePath(spec_.file) : QString();
    if (path.isEmpty()) {
        MessageDlg(accessText(Text_No_Configuration), mtError, mbOK);
        return;
    }
    // Asks only when the file could not be read at the opening and still exists. Any answer other
    // than Yes returns before XML1 is rebuilt.
    if (!unreadFile_.isEmpty() && platform::FileExists(path) &&
        MessageDlg(accessText(Text_Replace_Unread).arg(QDir::toNativeSeparators(path), unreadFile_),
                   mtWarning, mbYes | mbNo) != mrYes)
        return;
    const AccessFileShape shape = fileShapeOf(spec_);
    // Only the document in memory changes here. If the save fails, the grids still hold the data
    // and the next OK builds the document again.
    writeAccessFile(XML1, shape, spec_.version, Table_Rows_To_Save());
    // Written through a temporary file: a failed save leaves the previous file as it was. Never larger than
    // the window reads back.
    if (!XML1.SaveToFile(path, accessFileLimit(shape))) {
        MessageDlg(accessText(Text_Not_Saved) + QLatin1Char('\n') + XML1.LastError(), mtError, mbOK);
        return;
    }
    unreadFile_.clear();
    // The only place that sets mrOk, so a caller that gets it knows the file was written.
    SetModalResult(mrOk);
}

// ---- Row buttons and grid events -------------------------------------------------------------------

TAdvColumnGrid* TAccessTableForm::ActiveGrid() const
{
    // Relies on the tables having been built: unlike Grid, this does not build them on demand, and
    // front() needs at least one grid.
    if (!PageControl1.get()) return grids_.front();
    const int i = PageControl1->ActivePageIndex();
    return i >= 0 && i < static_cast<int>(grids_.size()) ? grids_[i] : grids_.front();
}

// Gives the index of the sender's grid in spec_.tables, or -1 when it belongs to none of this
// window's grids.
int TAccessTableForm::tableOf(TObject* Sender) const
{
    TZurIrovodUdav* g = TZurIrovodUdav::GridOfSender(Sender);
    for (size_t t = 0; t < grids_.size(); ++t)
        if (grids_[t] == g) return static_cast<int>(t);
    return -1;
}

void TAccessTableForm::insertRow(TAdvColumnGrid* grid, int row)
{
    if (accessServices().insertRow) accessServices().insertRow(row, grid, spec_.insertChecksFirst);
}

void TAccessTableForm::deleteRow(TAdvColumnGrid* grid, int row)
{
    if (accessServices().deleteRow) accessServices().deleteRow(row, grid);
}

// Counts real columns: 7 visible ones, column 0 included, and 2 hidden ones give 8 as the last
// column to copy.
int TAccessTableForm::copiedColumns(TAdvColumnGrid* grid) const { return grid->ColCount() + grid->NumHiddenColumns() - 1; }

void TAccessTableForm::Btn_DelRowClick(TObject*)
{
    // An edit the grid refuses stops the deletion before the question, so the row is not removed
    // with an editor still open on it.
    if (!commitEdit()) return;
    TAdvColumnGrid* g = ActiveGrid();
    const int row = g->RealRow();
    if (MessageDlg(accessText(spec_.deleteQuestionText) + QString::number(row), mtConfirmation, mbYes | mbNo) == mrYes) deleteRow(g, row);
}

void TAccessTableForm::Btn_InsRowClick(TObject*)
{
    if (commitEdit()) insertRow(ActiveGrid(), ActiveGrid()->RealRow());
}

void TAccessTableForm::Btn_CopyRowClick(TObject*)
{
    if (!commitEdit()) return;
    TAdvColumnGrid* g = ActiveGrid();
    if (accessServices().copyRow) accessServices().copyRow(g, g->RealRow(), copiedColumns(g));
    const int group = spec_.tables[tableOf(g)].copyGroup;
    // Sets the flag of this table's group and clears the other in one pass: copying in group 1
    // leaves false, true. A row copied from one group is thus not marked as available to the
    // other.
    for (size_t i = 0; i < copyFlags_.size(); ++i) copyFlags_[i] = static_cast<int>(i) == group;
}

void TAccessTableForm::Btn_PasteRowClick(TObject*)
{
    if (!commitEdit()) return;
    TAdvColumnGrid* g = ActiveGrid();
    const int group = spec_.tables[tableOf(g)].copyGroup;
    // The flag is handed over, not tested here, so what happens when nothing was copied is up to
    // the paste routine.
    if (accessServices().pasteRow) accessServices().pasteRow(g, g->RealRow(), copyFlags_[group], copiedColumns(g));
}

void TAccessTableForm::sgaKeyPress(TObject* Sender, QChar& Key)
{
    // A combo editor fires the grid's key event with itself as the sender.
    TZurIrovodUdav* g = TZurIrovodUdav::GridOfSender(Sender);
    // Key is passed by reference, so the routine can change or swallow the key before the grid
    // goes on with it.
    if (g && accessServices().enterNextCell) accessServices().enterNextCell(g, Key);
}

void TAccessTableForm::sgaGridHint(TObject* Sender, int ARow, int ACol, QString& hintstr)
{
    const int t = tableOf(Sender);
    // Emptied first, so that each early return below leaves the cell without a hint.
    hintstr = QString();
    if (ARow != 0 || ACol <= 0 || t < 0 || t >= static_cast<int>(hintLists_.size())) return;
    // Hints follow the real column, so a hidden column does not shift those after it.
    const int real = grids_[t]->RealColIndex(ACol);
    const QStringList& hints = hintLists_[t];
    // The hint list starts at data column 1, so real column 1 reads hints[0]. The test allows a
    // table to give fewer hints than it has columns.
    if (real - 1 < hints.size()) hintstr = hints[real - 1];
}

void TAccessTableForm::sgaDblClickCell(TObject* Sender, int ARow, int ACol)
{
    TZurIrovodUdav* g = TZurIrovodUdav::GridOfSender(Sender);
    // The cell is passed on as it is, so data cells reach the routine as well as headers.
    if (g && accessServices().headerAutoSize) accessServices().headerAutoSize(g, ARow, ACol);
}
