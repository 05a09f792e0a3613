// The access-table window pattern: a modal window that edits one XML file of the open configuration in one
// or two column grids, checks every row against its table's rules on OK and then rewrites the file whole.
//
// How to build a table window on it
// ---------------------------------
// A window is a subclass of TAccessTableForm that hands the base constructor a WindowSpec and adds nothing
// but the names its callers use (its grids, copy flags and hint lists as references into the base). The
// WindowSpec holds, per window:
//   - the text numbers of its block (caption, description, six buttons, six button hints, "Error row ",
//     the delete question) and its look (CANopen look: Tahoma, row height 21, focused cell drawn selected,
//     csWinXP; else Verdana and a header row 22 high), client size and width of column 0;
//   - the file (an AccessFile id the program resolves to its path), the root element and version text;
//   - one TableSpec per grid: group element, tab-sheet and grid names, data rows, key column, the columns
//     (attribute, width, colour, editor kind, centring) with their header and hint text numbers, the rules
//     in the order they run, the byte-position limit (limitIn / limitOut) and the copy-flag group;
//   - for the windows that leave the common road: how many buttons show (buttonCount), whether the grids
//     bind hints, Enter and double click (gridEvents), Insert putting "Y" in column 1 (insertChecksFirst);
//     per table a row filter for the check (rowChecked), column-0 captions (rowCaption) and the table whose
//     limit its rules measure against (limitTable); headers written into row 0's cells (headersInCells); per column
//     combo choices (positionColumn: the numbers below the table's limit, made at every opening), a default
//     for a missing attribute, hidden columns (kept, loaded and saved), a header
//     text out of the run (headerText) and what a cleared row holds (blankText); rules that read the whole
//     row (rowRule, or Rule::rowPasses directly for rules that need the grid).
//   A window that takes its limits from elsewhere overrides setLimits(); one that imports another file
//   when its own is missing overrides opened() and reads it with loadOtherFile and fillTables. A window with one
//   table has no page control (PageControl1 and its Sheet stay nullptr): the grid lies between the panels.
// Rules are made with the helpers below (rangeRule, oneOfRule, notInRangesRule, byteRule, ipAddressRule); each
// may apply only when a condition on another cell of the row holds (Rule::when). Every rule reads its cell
// as a cell number (cellNumber), except ipAddressRule, which asks the program's address check.
//
// What the pattern does for every window
//   - Showing (FormShow): clears and numbers every data row, activates the first sheet, clears the copy
//     flags and loads the file (at most accessFileLimit bytes). A file that cannot be read opens empty tables
//     and says so; OK then asks before it replaces the file. Missing attributes read as empty text, a missing
//     group as an empty table, rows beyond the table's room are dropped, and a row without a key loses the
//     rows from it on at the next save: each named in one warning.
//   - OK: commits an open cell editor, runs Controllo_dati (first failure: one error box "Error row " + row +
//     message [+ limit], nothing written), builds the document with writeAccessFile and saves it atomically,
//     never larger than accessFileLimit; a failed save keeps the window open and the previous file intact.
//   - Row buttons on the active sheet's current row: delete (asks first), insert, copy, paste, through the
//     program's row routines (or a window's own, by overriding insertRow / deleteRow).
//   - Header hints over data columns only, Enter to the next cell and header double-click through the
//     program's routines, Set_Lang from the text block.
// The program supplies texts, paths, options and the row routines through AccessServices (below); this
// layer reaches nothing above it.
#pragma once

#include "controls/foundation/LbButton.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/XMLDoc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// ---- What the program hands to the table windows ----------------------------------------------------

// The configuration files the table windows edit.
enum class AccessFile { SDO_Server, SDO_Client, PDO, SDO_Access, ModbusTCPM_SetAccess, Diagnosis, ModbusM_SetAccess, ParGen };

struct AccessServices {
    std::function<QString(int)> text;                 // entry n of the text table
    std::function<QString()> swCode;                  // the software code shown in the title
    std::function<QString(AccessFile)> filePath;      // full path of a file of the open configuration
    std::function<void(TZurIrovodUdav*, QChar&)> enterNextCell;
    std::function<void(TZurIrovodUdav*, int, int)> headerAutoSize;
    std::function<void(int, TZurIrovodUdav*)> deleteRow;
    std::function<void(int, TZurIrovodUdav*, bool)> insertRow;
    // Copy and paste over real columns 1 .. the last given.
    std::function<void(TZurIrovodUdav*, int row, int last)> copyRow;
    std::function<void(TAdvColumnGrid*, int row, bool copied, int last)> pasteRow;
    std::function<bool(const QString&)> ipAddressNotValid;  // the program's address check
};
// The one set of services, filled by the program before the windows are created. Until then texts are
// empty, paths empty (nothing is read or written), the row routines do nothing and no address passes.
AccessServices& accessServices();
QString accessText(int n);

// The numbers of the pattern's own messages in the text table, after the first table window's block; "%1"
// and on stand for the file, the group and the counts they name.
enum AccessMessageText {
    Text_Unreadable = 768,        // file, reason: opened empty, kept unless OK replaces it
    Text_Not_Complete = 769,      // file: followed by the list of what is missing
    Text_No_Group = 770,          // group
    Text_Missing_Values = 771,    // count
    Text_Rows_Dropped = 772,      // group, rows beyond the table, rows of the table
    Text_Row_Without_Key = 773,   // row, group, key, rows lost
    Text_No_Configuration = 774,
    Text_Replace_Unread = 775,    // file, reason: the question before replacing it
    Text_Not_Saved = 776,         // followed by the reason
};

// ---- Values ----------------------------------------------------------------------------------------

// A cell text as a signed 32-bit integer: leading blanks, optional sign, decimal digits or hexadecimal
// after "$", "x", "X", "0x", "0X", nothing after the last digit; -1 for anything else.
int cellNumber(const QString& text);
// The same conversion with def in place of -1.
int cellNumberDef(const QString& text, int def);

// ---- Rules -----------------------------------------------------------------------------------------

// What follows a rule's message in its error text.
enum class LimitSuffix { None, LimitMinusOne, Limit };

struct Rule {
    int column = 1;
    int text = 0;  // message text number
    // True when the cell's text passes; limit is the table's byte-position limit.
    std::function<bool(const QString& cell, int limit)> passes;
    LimitSuffix suffix = LimitSuffix::None;
    // When set, the rule runs only when when(cell number of whenColumn) is true.
    int whenColumn = -1;
    std::function<bool(int)> when;
    // When not -1, the table whose limit the message names in place of this table's.
    int suffixTable = -1;

    // ---- Rules over the whole row: for tables whose checks combine cells (kind by a text column,
    // limits that follow the row, an end computed from several cells). When set, it runs instead of
    // `passes`: it may read any cell of the row (real columns) and gets the table's limit, returns whether
    // the row passes and may set `appended`, the text that follows the message (after any `suffix`).
    std::function<bool(TAdvColumnGrid* grid, int row, int limit, QString& appended)> rowPasses;
};
Rule rowRule(int text, std::function<bool(const QStringList& row, int limit, QString& appended)> check);
// ---- end of the rules over the whole row

Rule rangeRule(int column, int lo, int hi, int text);
Rule oneOfRule(int column, std::vector<int> values, int text);
// Passes a value outside every [lo, hi] range (and rejects -1).
Rule notInRangesRule(int column, std::vector<std::pair<int, int>> ranges, int text);
// A byte position 0 .. limit - 1 (LimitMinusOne) or 0 .. limit (Limit); the message ends with that bound.
Rule byteRule(int column, int text, LimitSuffix suffix = LimitSuffix::LimitMinusOne);
// Passes what the program's address check accepts.
Rule ipAddressRule(int column, int text);
// The rule applied only when the cell number of `column` satisfies `cond`.
Rule onlyWhen(Rule r, int column, std::function<bool(int)> cond);

// ---- Window description ----------------------------------------------------------------------------

struct ColumnSpec {
    const char* attribute;  // nullptr for column 0 (row numbers)
    int width;
    TColor colour;
    TEditorType editor = edNormal;
    QStringList comboItems;                // the choices of an edComboList column
    const char* missingDefault = nullptr;  // read for a missing attribute, without a warning
    bool hidden = false;                   // hidden column: kept, loaded and saved, not shown
    // When not 0, the header's text number in place of the table's firstHeaderText + column (a header
    // whose text does not run on from the others).
    int headerText = 0;
    const char* blankText = nullptr;  // what a cleared row holds in this column on opening, else empty
    // When not 0, the choices of an edComboList column are the numbers 0 .. comboNumbers - 1, made when the
    // grid is built: every window is described at start-up, its grids only on first need.
    int comboNumbers = 0;
    // The choices are the numbers 0 .. the table's limit - 1, made again at every opening after the limits.
    bool limitChoices = false;
};

// An edComboList column choosing one of the numbers 0 .. count - 1.
ColumnSpec numberColumn(const char* attribute, int width, TColor colour, int count);
// An edComboList column choosing a byte position: 0 .. the table's limit - 1, filled at every opening.
ColumnSpec positionColumn(const char* attribute, int width, TColor colour);

struct TableSpec {
    const char* group;      // group element of the file
    const char* sheetName;  // tab sheet
    const char* gridName;
    int dataRows;
    std::vector<ColumnSpec> columns;  // column 0 first
    int tabText;
    int firstHeaderText;  // headers of columns 0, 1, ... are consecutive texts
    std::vector<int> hintTexts;  // header hint of real data column i is hintTexts[i - 1]
    std::vector<Rule> rules;     // in the order they run
    int keyColumn = 1;
    int limit = 0;      // byte-position limit of this table, set on every opening
    int limitTable = -1;  // when not -1, the table whose limit this table's rules measure against
    int copyGroup = 0;  // 0 or 1: tables of one group share a copy flag; copying clears the other group's flag
    // When set, only rows it accepts are checked (rows are still saved up to the first blank key).
    std::function<bool(TAdvColumnGrid*, int row)> rowChecked;
    // When set, the caption of column 0 in data row r, else r in decimal.
    std::function<QString(int row)> rowCaption;
};

struct WindowSpec {
    const char* formName;
    AccessFile file;
    const char* root;
    QString version;
    int captionText;
    int descText;
    std::array<int, 6> buttonTexts;  // OK, Cancel, Delete, Insert, Copy, Paste
    std::array<int, 6> buttonHintTexts;
    int errorRowText;
    int deleteQuestionText;
    bool canopenLook = true;
    int clientWidth = 798;
    int clientHeight = 337;
    std::vector<TableSpec> tables;
    int buttonCount = 6;             // the first n of OK, Cancel, Delete, Insert, Copy, Paste are shown
    bool gridEvents = true;          // header hints, Enter to the next cell, header double click
    bool insertChecksFirst = false;  // Insert Row puts "Y" into column 1
    // Set_Lang writes the header texts into the cells of row 0, leaving the column items' Header alone.
    bool headersInCells = false;
    // -- Window face apart from the look (byte map / diagnosis block) --
    // When set, the window's own font face (its buttons take it too); the grids keep the face of their look.
    const char* windowFace = nullptr;
};

// ---- The file --------------------------------------------------------------------------------------

// The shape of a table file: root and, per table, group name, attributes (columns 1 on) and room.
struct AccessFileShape {
    struct Group {
        QString name;
        QStringList attributes;
        int rows;
        QStringList defaults;  // per attribute: read when missing; a null text counts it as missing
        int keyAttribute = 0;  // the attribute whose blank value ends the rows a save keeps
    };
    QString root;
    std::vector<Group> groups;
};
AccessFileShape fileShapeOf(const WindowSpec& spec);
// The largest file of this shape the windows read, and so the largest they write: every table full, each
// value given several times the room its rules need.
qint64 accessFileLimit(const AccessFileShape& shape);

struct AccessLoad {
    bool parsed = false;
    QString error;                              // why the file could not be parsed
    std::vector<std::vector<QStringList>> rows;  // per group, per row, the attribute texts in order
    QStringList missingGroups;
    int missingValues = 0;                      // attributes absent from row elements without a default
    std::vector<int> dropped;                   // per group, rows beyond its room
    // Per group: the first row (1-based) whose key is blank while it or a row after it holds something, and
    // how many rows from it on are lost at the next save (a save keeps the rows above the first blank key);
    // row 0 when nothing is lost.
    struct Unkeyed {
        int row = 0;
        int lost = 0;
        QString key;  // the key attribute
    };
    std::vector<Unkeyed> unkeyed;
};
// Reads a parsed document: the document element is the root whatever its name; each group is the root's
// first child element of that name; every element child of a group is a row; a missing attribute reads as
// its default, else as empty text.
AccessLoad readAccessFile(const TXMLDocument& doc, const AccessFileShape& shape);
AccessLoad loadAccessBytes(const QByteArray& bytes, const AccessFileShape& shape);
// Replaces the document with the whole file: root, version comment after it, groups in order, one row
// element per row with every attribute in order.
void writeAccessFile(TXMLDocument& doc, const AccessFileShape& shape, const QString& version,
                     const std::vector<std::vector<QStringList>>& rows);

// ---- The window ------------------------------------------------------------------------------------

class TAccessTableForm : public TForm {
    Q_OBJECT
public:
    TAccessTableForm(WindowSpec spec, QWidget* owner);
    ~TAccessTableForm() override;

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TPageControl> PageControl1{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};
    FormPart<TLbButton> Btn_DelRow{this};
    FormPart<TLbButton> Btn_InsRow{this};
    FormPart<TLbButton> Btn_CopyRow{this};
    FormPart<TLbButton> Btn_PasteRow{this};
    TXMLDocument XML1;

    void FormCreate(TObject* Sender);
    void Set_Lang();
    bool Controllo_dati();
    void Btn_OKClick(TObject* Sender);
    void Btn_DelRowClick(TObject* Sender);
    void Btn_InsRowClick(TObject* Sender);
    void Btn_CopyRowClick(TObject* Sender);
    void Btn_PasteRowClick(TObject* Sender);
    void sgaKeyPress(TObject* Sender, QChar& Key);
    void sgaGridHint(TObject* Sender, int ARow, int ACol, QString& hintstr);
    void sgaDblClickCell(TObject* Sender, int ARow, int ACol);

    int TableCount() const { return static_cast<int>(spec_.tables.size()); }
    TAdvColumnGrid* Grid(int table) const
    {
        EnsureBuilt();
        return grids_.at(table);
    }
    TTabSheet* Sheet(int table) const
    {
        EnsureBuilt();
        return sheets_.at(table);
    }
    // The grid of the active sheet.
    TAdvColumnGrid* ActiveGrid() const;
    const WindowSpec& Spec() const { return spec_; }
    // The rows to save: per table, rows 1 on up to the first blank key cell, columns 1 on.
    virtual std::vector<std::vector<QStringList>> Table_Rows_To_Save() const;

protected:
    // The window's controls are made on first need; a window that names its sheets and grids assigns
    // them after this base build.
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
    void resizeEvent(QResizeEvent* e) override;
    // Step 3 of the opening: the byte-position limits, from the WindowSpec; a window that reads them elsewhere
    // overrides it.
    virtual void setLimits();
    // The byte-position choices of each table, from its limit.
    void fillPositionLists();
    // The end of the opening, after the file (if any) was loaded: fileRead is true when it was parsed.
    virtual void opened(bool /*fileRead*/) {}
    // The row routines; a window with its own overrides them.
    virtual void insertRow(TAdvColumnGrid* grid, int row);
    virtual void deleteRow(TAdvColumnGrid* grid, int row);
    // The last real column Copy Row and Paste Row take: every column, hidden ones included.
    virtual int copiedColumns(TAdvColumnGrid* grid) const;

    // ---- Importing another file (a window whose own file is missing reads an older one) ----
    // Reads `file` in `shape` into XML1; a file that cannot be read is reported as the window's own file
    // would be, gaps and extra rows are not. Nothing when it is absent.
    AccessLoad loadOtherFile(AccessFile file, const AccessFileShape& shape);
    // Puts loaded rows into the tables: row i of group g fills row i + 1 of table g, attribute a going to
    // real column columns[g][a] (-1: not shown).
    void fillTables(const AccessLoad& load, const std::vector<std::vector<int>>& columns);

    // Per copy group: the copy flag. Per table (at most two): the header-hint list and the byte-position
    // limit. Windows name them with reference members (bool& Do_Copy_Read = copyFlags_[0]).
    std::array<bool, 2> copyFlags_{};
    std::array<QStringList, 2> hintLists_;
    std::array<int, 2> limits_{};

private:
    void buildTables();
    // Each table's header hints from the text table, data column 1 first.
    void fillHintLists();
    // The title panel across the top, the button panel across the bottom, the tables between them.
    void layOut();
    // The face of the grids: Tahoma in the CANopen look, else Verdana (both 11 pixels high).
    QString gridFace() const;
    bool commitEdit();
    int tableOf(TObject* Sender) const;
    // Shows the file's problems found while loading, in one box.
    void reportLoad(const QString& path, const AccessLoad& load);

    WindowSpec spec_;
    // Why the window's file could not be read at the opening; empty when it was read or is missing. Such a
    // file is replaced only when the user says so.
    QString unreadFile_;
    std::vector<TAdvColumnGrid*> grids_;
    std::vector<TTabSheet*> sheets_;
};
