/*
 * Edits the list of DeviceNet slaves in a grid and keeps it as an XML file. On showing, the file
 * is parsed into row records that fill the cells. OK runs the other way: the rows are checked, the
 * user is asked about rows that would be dropped, and the document is rebuilt and saved. The list
 * runs from row 1 to the first blank ID, a rule shared by checking, saving and the warning. The
 * grid holds the edits until OK, so the button handlers first commit an open cell editor. Controls
 * are built on first need, and language changes arriving earlier are counted and replayed.
 */
#include "app/UDeviceNetNetwork.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

#include <QDir>

namespace {
constexpr int kClientWidth = 766;
constexpr int kClientHeight = 337;
constexpr int kTitleHeight = 69;
constexpr int kButtonPanelHeight = 40;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;

// TColor keeps red in the lowest byte, so the hex digits read blue, green, red: in 0xFEFAE0 the E0
// is red 224 and the FE is blue 254.
constexpr TColor kIdColour = 0xFEFAE0;      // RGB 224, 250, 254
constexpr TColor kBytesColour = 0xA8FFA8;   // RGB 168, 255, 168
constexpr TColor kDeleteColour = 0xF4D6FC;  // RGB 252, 214, 244

// ID 0..63, byte counts 0..455 each, at most 6000 bytes per direction over all slaves.
constexpr int kMaxId = 63;
constexpr int kMaxBytes = 455;
// The limit per slave does not imply this one: 13 slaves of 455 bytes give 5915 and pass, a 14th
// gives 6370 and fails.
constexpr int kMaxTotalBytes = 6000;
}  // namespace

// ---- The file ---------------------------------------------------------------------------------------

QList<DNetSlaveRow> readDNetNet(const TXMLDocument& doc, int maxRows, int* total)
{
    QList<DNetSlaveRow> rows;
    int count = 0;
    for (TXMLNode n = doc.DocumentElement().ChildNodes().First(); n; n = n.NextSibling()) {
        ++count;
        // Counting goes on after the list is full, so the caller can tell that rows were left out:
        // 12 children with maxRows 10 return 10 rows and a total of 12.
        if (rows.size() >= maxRows) continue;
        // Attributes are taken as text without a check. A bad number therefore reaches the table
        // as it stands and is reported only when the user presses OK.
        rows.append(DNetSlaveRow{n.Attribute(QStringLiteral("ID")), n.Attribute(QStringLiteral("NB_IN")),
                                 n.Attribute(QStringLiteral("NB_OUT")), n.Attribute(QStringLiteral("Mnemonic"))});
    }
    if (total) *total = count;
    return rows;
}

void writeDNetNet(TXMLDocument& doc, const QList<DNetSlaveRow>& rows)
{
    doc.SetActive(true);
    // The old content goes first, so the document holds only the given rows, even when it was just
    // loaded from the file.
    doc.Clear();
    TXMLNode root = doc.AddChild(QStringLiteral("DNET_Net"));
    // Added to the document, not to the root, so readDNetNet, which walks the root's children,
    // does not count it as a row.
    doc.AddComment(QStringLiteral("SW_VERSION = ") + SW_Version);
    // The order written is the slave position that the register mapping refers to, so moving a row
    // here changes which slave those registers mean.
    for (const DNetSlaveRow& r : rows) {
        TXMLNode row = root.AddChild(QStringLiteral("row"));
        row.SetAttribute(QStringLiteral("ID"), r.ID);
        row.SetAttribute(QStringLiteral("NB_IN"), r.NB_IN);
        row.SetAttribute(QStringLiteral("NB_OUT"), r.NB_OUT);
        row.SetAttribute(QStringLiteral("Mnemonic"), r.Mnemonic);
    }
}

// ---- Building the window ----------------------------------------------------------------------------

TFDeviceNetNetwork::TFDeviceNetNetwork(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FDeviceNetNetwork"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kClientWidth, kClientHeight);
}

void TFDeviceNetNetwork::BuildControls()
{
    QFont small = font();
    small.setFamily(QStringLiteral("Verdana"));
    small.setPointSize(8);
    setFont(small);
    dialoglook::windowColour(this);

    P_Title = dialoglook::titlePanel(this, kClientWidth, L_SW_Code.ref(), L_SW_Desc.ref());
    P_Title->SetHeight(kTitleHeight);
    L_SW_Desc->move(10, 42);
    QPalette grey = L_SW_Code->palette();
    grey.setColor(QPalette::WindowText, platform::ToQColor(clGray));
    L_SW_Code->setPalette(grey);

    buildGrid();

    P_Button = dialoglook::buttonPanel(this, kClientHeight - kButtonPanelHeight, kClientWidth);
    P_Button->SetHeight(kButtonPanelHeight);
    // Both arrays run in parallel, and their order is also the order of the buttons from left to
    // right; change them together with the loop's count.
    TLbButton** buttons[] = {&Btn_OK.ref(), &Btn_Cancel.ref(), &Btn_DelRow.ref(), &Btn_InsRow.ref(), &Btn_CopyRow.ref(), &Btn_PasteRow.ref()};
    const char* names[] = {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"};
    // Button i starts at 8 + i * 118, so the sixth covers 598 to 708 of the 766 pixels; vertically
    // (40 - 28) / 2 leaves 6 above and below.
    for (int i = 0; i < 6; ++i)
        *buttons[i] = dialoglook::button(P_Button, QString::fromLatin1(names[i]), kButtonGap + i * (kButtonWidth + kButtonGap),
                                         (kButtonPanelHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
    // Cancel needs no handler: it only ends the dialog, and the file is written by OK alone.
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRowClick(s); };
    Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsRowClick(s); };
    Btn_CopyRow->OnClick = [this](TObject* s) { Btn_CopyRowClick(s); };
    Btn_PasteRow->OnClick = [this](TObject* s) { Btn_PasteRowClick(s); };

    // Must come after all controls exist, since it sets their texts. Built() must already be true
    // at this point: otherwise Set_Lang would only raise the counter, and the loop below would
    // never end.
    FormCreate(this);
    for (; missedRelabels_ > 0; --missedRelabels_) Set_Lang();
}

TFDeviceNetNetwork::~TFDeviceNetNetwork() = default;

void TFDeviceNetNetwork::buildGrid()
{
    sga = new TAdvColumnGrid(this);
    sga->setObjectName(QStringLiteral("sga"));
    // The handlers are connected only after Loaded, so none of them runs during this setup.
    sga->BeginLoading();
    sga->SetColCount(Table_Cols);
    sga->SetRowCount(Table_Rows);
    // Row 0 holds the headers and column 0 the row numbers, which is why the loops over the data
    // start at 1.
    sga->SetFixedRows(1);
    sga->SetFixedCols(1);
    sga->SetDefaultRowHeight(21);
    Grids::TGridOptions o = sga->Options();
    o.Include(Grids::goColSizing);
    o.Include(Grids::goRangeSelect);
    o.Include(Grids::goDrawFocusSelected);
    sga->SetOptions(o);
    sga->SetScrollBars(Grids::ssBoth);
    sga->SetShowHint(true);
    sga->ControlLook().SetControlStyle(csWinXP);
    TFont bold = sga->Font();
    bold.SetStyle({fsBold});
    sga->SetFixedFont(bold);
    sga->SetActiveCellFont(bold);

    struct Column {
        int width;
        TColor colour;
        TEditorType editor;
    };
    // Entries are matched to columns by position, so their order must follow the column indexes.
    const Column columns[Table_Cols] = {{40, clWindow, edNormal},        {90, kIdColour, edNormal},
                                        {90, kBytesColour, edNormal},    {90, kBytesColour, edNormal},
                                        {50, kDeleteColour, edDataCheckBox}, {380, clWhite, edNormal}};
    for (int c = 0; c < Table_Cols; ++c) {
        TGridColumnItem& item = *sga->Columns()[c];
        item.SetWidth(columns[c].width);
        item.SetColor(columns[c].colour);
        item.SetEditor(columns[c].editor);
        item.SetHeaderFont(bold);
    }
    sga->Columns()[Col_Delete]->SetAlignment(taCenter);
    // The form stores the find bar's texts (the grid sets them only for a grid placed anew).
    sga->SearchFooter().SetDesignTexts();
    sga->Loaded();
    // Fills the space between title and buttons: 337 - 69 - 40 leaves a height of 228.
    sga->SetBounds(0, kTitleHeight, kClientWidth, kClientHeight - kTitleHeight - kButtonPanelHeight);

    sga->OnKeyPress = [this](TObject* s, QChar& k) { sgaKeyPress(s, k); };
    sga->OnDblClickCell = [this](TObject* s, int r, int c) { sgaDblClickCell(s, r, c); };
    sga->OnGridHint = [this](TObject* s, int r, int c, QString& h) { sgaGridHint(s, r, c, h); };
}

void TFDeviceNetNetwork::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(kClientWidth, kClientHeight);
    Hint_DN_Net.clear();
    Set_Lang();
}

void TFDeviceNetNetwork::Set_Lang()
{
    // Each relabel widens the mnemonic column: the build replays the ones it missed.
    if (!Built()) {
        ++missedRelabels_;
        return;
    }
    SetCaption(Lang_Str[500]);
    L_SW_Desc->SetCaption(Lang_Str[501]);
    Btn_OK->SetCaption(Lang_Str[502]);
    Btn_Cancel->SetCaption(Lang_Str[503]);
    Btn_DelRow->SetCaption(Lang_Str[504]);
    Btn_InsRow->SetCaption(Lang_Str[505]);
    Btn_CopyRow->SetCaption(Lang_Str[506]);
    Btn_PasteRow->SetCaption(Lang_Str[507]);
    for (int c = 0; c < Table_Cols; ++c) sga->Columns()[c]->SetHeader(Lang_Str[508 + c]);
    Btn_OK->SetHint(Lang_Str[514]);
    Btn_Cancel->SetHint(Lang_Str[515]);
    Btn_DelRow->SetHint(Lang_Str[516]);
    Btn_InsRow->SetHint(Lang_Str[517]);
    Btn_CopyRow->SetHint(Lang_Str[518]);
    Btn_PasteRow->SetHint(Lang_Str[519]);
    // Emptied before the refill below, or each language change would append another four texts.
    Hint_DN_Net.clear();
    sga->HideColumn(Col_Delete);
    // Every run widens the mnemonic by the hidden column's width, as the window always has.
    TGridColumnItem& mnemonic = *sga->Columns()[Col_Mnemonic];
    // With the widths set at build time, the first run takes the mnemonic from 380 to 430.
    mnemonic.SetWidth(mnemonic.Width() + sga->Columns()[Col_Delete]->Width());
    // sgaGridHint looks up entry ACol - 1, so the order here is that of columns 1 to 4, and 524
    // answers for column 4.
    for (int n : {520, 521, 522, 524}) Hint_DN_Net.append(Lang_Str[n]);
}

// ---- Showing and checking ---------------------------------------------------------------------------

void TFDeviceNetNetwork::FormShow(TObject*)
{
    // An editor left open when the window was last closed writes into the old table, not the new one.
    commitEdit();
    // ColCount leaves out hidden columns; adding them back gives the last real index, so the
    // hidden column is cleared too.
    const int lastCol = sga->ColCount() + sga->NumHiddenColumns() - 1;
    // Clears the whole table before the file is looked at, so nothing from an earlier showing
    // remains when the file is absent, unreadable or shorter.
    for (int r = 1; r < sga->RowCount(); ++r) {
        sga->SetCells(0, r, QString::number(r));
        for (int c = 1; c <= lastCol; ++c) sga->SetCells(c, r, QString());
    }
    if (platform::FileExists(File_DNET_Net)) {
        XML1.SetActive(true);
        if (!XML1.LoadFromFile(File_DNET_Net, platform::SmallFileLimit)) {
            // The table opens empty; the file is replaced only if the user presses OK.
            MessageDlg(Lang_Str[532] + QDir::toNativeSeparators(File_DNET_Net) + QLatin1Char('\n') + XML1.LastReason() +
                           QLatin1Char('\n') + Lang_Str[533],
                       mtError, mbOK);
        } else {
            // The header row takes no slave, hence one less than the row count; record i goes to
            // grid row i + 1.
            const int room = sga->RowCount() - 1;
            int total = 0;
            const QList<DNetSlaveRow> rows = readDNetNet(XML1, room, &total);
            for (int i = 0; i < rows.size(); ++i) {
                sga->SetCells(1, i + 1, rows[i].ID);
                sga->SetCells(2, i + 1, rows[i].NB_IN);
                sga->SetCells(3, i + 1, rows[i].NB_OUT);
                sga->SetCells(Col_Mnemonic, i + 1, rows[i].Mnemonic);
            }
            // Rows beyond the room are not in the table, so pressing OK would write the file
            // without them; the user is told beforehand.
            if (total > room)
                MessageDlg(Lang_Str[534] + QString::number(total) + QLatin1Char('\n') + QDir::toNativeSeparators(File_DNET_Net), mtWarning,
                           mbOK);
        }
    }
    // A copy made in an earlier showing no longer counts for Paste.
    Do_Copy = false;
    sga->SetFocus();
}

bool TFDeviceNetNetwork::Controllo_dati()
{
    auto fail = [](int r, int text) {
        MessageDlg(Lang_Str[525] + QString::number(r) + Lang_Str[text], mtError, mbOK);
        return false;
    };
    int totalIn = 0;
    int totalOut = 0;
    for (int r = 1; r < sga->RowCount(); ++r) {
        // Rows below the first blank ID are not checked, and an empty table passes with both
        // totals at 0.
        if (platform::Trim(sga->Cells(1, r)).isEmpty()) break;
        // The default -1 lies outside the range, so text that is not a number fails the same test
        // as a number out of range. The byte counts work alike: a blank one is refused, and 0 has
        // to be typed.
        const int id = platform::StrToIntDef(sga->Cells(1, r), -1);
        if (id < 0 || id > kMaxId) return fail(r, 526);
        const int in = platform::StrToIntDef(sga->Cells(2, r), -1);
        if (in < 0 || in > kMaxBytes) return fail(r, 527);
        const int out = platform::StrToIntDef(sga->Cells(3, r), -1);
        if (out < 0 || out > kMaxBytes) return fail(r, 528);
        totalIn += in;
        totalOut += out;
    }
    // Tested after the loop, so a fault in a single row is reported first; exactly 6000 still
    // passes.
    if (totalIn > kMaxTotalBytes) {
        MessageDlg(Lang_Str[529], mtError, mbOK);
        return false;
    }
    if (totalOut > kMaxTotalBytes) {
        MessageDlg(Lang_Str[530], mtError, mbOK);
        return false;
    }
    return true;
}

QList<DNetSlaveRow> TFDeviceNetNetwork::Table_Rows_To_Save()
{
    QList<DNetSlaveRow> rows;
    for (int r = 1; r < sga->RowCount(); ++r) {
        // The same stop as in Controllo_dati, so the rows saved are exactly those checked. Trim
        // serves this test only: the cell text is saved as typed.
        if (platform::Trim(sga->Cells(1, r)).isEmpty()) break;
        rows.append(DNetSlaveRow{sga->Cells(1, r), sga->Cells(2, r), sga->Cells(3, r), sga->Cells(Col_Mnemonic, r)});
    }
    return rows;
}

// False means the open editor's text was not accepted; the button handlers then stop without
// touching the table.
bool TFDeviceNetNetwork::commitEdit() { return sga->CommitInplaceEdit(); }

QList<int> TFDeviceNetNetwork::Rows_Lost_By_Save()
{
    QList<int> lost;
    int gap = 0;
    for (int r = 1; r < sga->RowCount(); ++r) {
        // 0 stands for no gap yet, which works because rows count from 1. The gap row is examined
        // as well, since it may hold byte counts or a mnemonic without an ID.
        if (!gap && platform::Trim(sga->Cells(1, r)).isEmpty()) gap = r;
        if (!gap) continue;
        // The hidden column is never saved; the others are what a slave is.
        for (int c : {1, 2, 3, int(Col_Mnemonic)})
            if (!platform::Trim(sga->Cells(c, r)).isEmpty()) {
                lost.append(r);
                break;
            }
    }
    // The first entry is the blank-ID row, the rest are the rows with data. If row 3 has only a
    // mnemonic and row 5 is full, the result is 3, 3, 5; with nothing to lose it is empty.
    if (!lost.isEmpty()) lost.prepend(gap);
    return lost;
}

namespace {
// "2-5, 7, 9-63": the row numbers, runs shown as ranges.
QString rowRanges(const QList<int>& rows)
{
    QStringList parts;
    // Expects ascending numbers without duplicates. i is the start of a run and j its end: 4, 5, 7
    // gives "4-5" with i moving to 2, then "7".
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        parts << (j == i ? QString::number(rows[i]) : QString::number(rows[i]) + QLatin1Char('-') + QString::number(rows[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}
}  // namespace

void TFDeviceNetNetwork::Btn_OKClick(TObject*)
{
    // The commit comes first because the check reads the cells, not the open editor.
    if (!commitEdit() || !Controllo_dati()) return;
    // The list ends at the first empty ID: rows with data below it would go without a word.
    if (const QList<int> lost = Rows_Lost_By_Save(); !lost.isEmpty()) {
        // mid(1) drops the leading gap row, which the message names separately and which could
        // otherwise appear twice in the ranges.
        const QString msg = Lang_Str[536] + QString::number(lost.first()) + Lang_Str[537] + rowRanges(lost.mid(1)) +
                            QStringLiteral("\n\n") + Lang_Str[538];
        // Any answer but Yes returns to the open window with the table unchanged.
        if (MessageDlg(msg, mtWarning, mbYes | mbNo) != mrYes) return;
    }
    writeDNetNet(XML1, Table_Rows_To_Save());
    // Never a list larger than the window reads back; a failed save leaves the previous file whole.
    if (!XML1.SaveToFile(File_DNET_Net, platform::SmallFileLimit)) {
        MessageDlg(Lang_Str[535] + QLatin1Char('\n') + XML1.LastError(), mtError, mbOK);
        return;
    }
    // Set only after a successful save, so after a failure the window stays open with the edits
    // and OK can be pressed again.
    SetModalResult(mrOk);
}

// ---- Row buttons and table events -------------------------------------------------------------------

void TFDeviceNetNetwork::Btn_DelRowClick(TObject*)
{
    if (!commitEdit()) return;
    // Read once, so the row named in the question is the row deleted.
    const int row = sga->RealRow();
    if (MessageDlg(Lang_Str[531] + QString::number(row), mtConfirmation, mbYes | mbNo) != mrYes) return;
    Grid_Delete_Row(row, sga);
}

void TFDeviceNetNetwork::Btn_InsRowClick(TObject*)
{
    if (commitEdit()) Grid_Insert_Row(sga->RealRow(), sga, false);
}

void TFDeviceNetNetwork::Btn_CopyRowClick(TObject*)
{
    if (!commitEdit()) return;
    Grid_Copy_Row(sga, sga->RealRow());
    // Tells Btn_PasteRowClick that a row was copied during this showing.
    Do_Copy = true;
}

void TFDeviceNetNetwork::Btn_PasteRowClick(TObject*)
{
    if (commitEdit()) Grid_Paste_Row(sga, sga->RealRow(), Do_Copy);
}

void TFDeviceNetNetwork::sgaKeyPress(TObject* Sender, QChar& Key)
{
    // The combo editor fires the table's key event as its own sender.
    Grid_Enter_Next_Cell(TZurIrovodUdav::GridOfSender(Sender), Key);
}

void TFDeviceNetNetwork::sgaDblClickCell(TObject*, int ARow, int ACol) { Grid_Header_Auto_Size(sga, ARow, ACol); }

void TFDeviceNetNetwork::sgaGridHint(TObject*, int ARow, int ACol, QString& hintstr)
{
    // Only headers of columns that have a text get a hint; elsewhere the string is emptied, so no
    // earlier hint stays.
    hintstr = ARow == 0 && ACol >= 1 && ACol - 1 < Hint_DN_Net.size() ? Hint_DN_Net[ACol - 1] : QString();
}
