// The search footer's bar (TSearchPanel) and its Return-reporting edit box (TRetEdit).
#include "controls/grid_data/AdvGrid_searchpanel.h"

#include "platform/CaptionAccelerator.h"

#include "controls/dropdown/AdvDropDown_paint.h"
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"
#include "platform/TabStops.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPalette>

#include <algorithm>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initFindBarResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(GridFindBar);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// The bar's pictures come with the grid; a missing one leaves the button without a glyph rather than
// failing the grid's construction.
void setGlyph(TAdvGridButton* b, void (TAdvGridButton::*setter)(const TBitmap*), const char* name)
{
    initFindBarResources();
    TBitmap bmp;
    try {
        bmp.LoadFromResourceName(QLatin1String(name));
    } catch (const std::exception&) {
        return;
    }
    (b->*setter)(&bmp);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TRetEdit

TRetEdit::TRetEdit(QWidget* parent) : TEdit(parent) {}

void TRetEdit::SetColor(TColor Value)
{
    FColor = Value;
    QPalette p = palette();
    p.setColor(QPalette::Base, Value == clWindow ? QPalette().color(QPalette::Base) : platform::ToQColor(Value));
    setPalette(p);
}

void TRetEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        TEdit::keyPressEvent(e);
        return;
    }
    // Return is not passed on: no line break, no default button of the window.
    e->accept();
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    platform::Guarded([&] {
        if (ctrl) {
            if (OnCtrlReturn) OnCtrlReturn(this);
        } else if (OnReturn) {
            OnReturn(this);
        }
    });
    if (OnKeyPress) {
        QChar ch(ctrl ? 10 : 13);
        platform::Guarded([&] { OnKeyPress(this, ch); });
    }
}

// ---------------------------------------------------------------------------------------------------------
// TSearchPanel

TSearchPanel::TSearchPanel(TZurIrovodUdav* AOwner) : TPanel(AOwner), FGrid(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    // The bar's controls are stops of the window's Tab order, not cell editors.
    platform::KeepTabStops(this);
    FEdit = new TRetEdit(this);
    FForwardButton = new TAdvGridButton(this);
    FBackwardButton = new TAdvGridButton(this);
    FExitButton = new TAdvGridButton(this);
    FHiliteButton = new TAdvGridButton(this);
    FMatchCase = new TAdvCheckBox(this);
    FEdit->SetName(QStringLiteral("SearchEdit"));
    FForwardButton->SetName(QStringLiteral("FindNextButton"));
    FBackwardButton->SetName(QStringLiteral("FindPrevButton"));
    FExitButton->SetName(QStringLiteral("CloseButton"));
    FHiliteButton->SetName(QStringLiteral("HighlightButton"));
    FMatchCase->SetName(QStringLiteral("MatchCaseBox"));

    FEdit->OnChange = [this](TObject*) { EditChanged(); };
    FEdit->OnReturn = [this](TObject*) {
        if (OnForwardClick) OnForwardClick(this);
    };
    FEdit->OnCtrlReturn = [this](TObject*) {
        if (OnBackwardClick) OnBackwardClick(this);
    };
    FForwardButton->OnClick = [this](TObject*) {
        if (OnForwardClick) OnForwardClick(this);
    };
    FBackwardButton->OnClick = [this](TObject*) {
        if (OnBackwardClick) OnBackwardClick(this);
    };
    FExitButton->OnClick = [this](TObject*) {
        if (OnExitClick) OnExitClick(this);
    };
    FHiliteButton->OnClick = [this](TObject*) {
        if (OnHighlightClick) OnHighlightClick(this);
    };

    for (TAdvGridButton* b : {FForwardButton, FBackwardButton, FHiliteButton}) {
        b->SetEnabled(false);
        b->SetParentFont(true);
        // Their accelerators go to the grid's dialog-character handler.
        b->installEventFilter(this);
    }
    FExitButton->SetParentFont(true);
    FExitButton->SetCaption(QString());
    FHiliteButton->SetStyle(tasCheck);
    setGlyph(FForwardButton, &TAdvGridButton::SetGlyph, "ASGARDOWN");
    setGlyph(FForwardButton, &TAdvGridButton::SetGlyphDisabled, "ASGARDOWND");
    setGlyph(FBackwardButton, &TAdvGridButton::SetGlyph, "ASGARUP");
    setGlyph(FBackwardButton, &TAdvGridButton::SetGlyphDisabled, "ASGARUPD");
    setGlyph(FExitButton, &TAdvGridButton::SetGlyph, "ASGCLOSE");
    setGlyph(FExitButton, &TAdvGridButton::SetGlyphHot, "ASGCLOSEH");
    setGlyph(FExitButton, &TAdvGridButton::SetGlyphDown, "ASGCLOSED");
    setGlyph(FHiliteButton, &TAdvGridButton::SetGlyph, "ASGHI");
    setGlyph(FHiliteButton, &TAdvGridButton::SetGlyphDisabled, "ASGHID");
    LayoutControls();
}

int TSearchPanel::mirrored(int Left, int Width) const
{
    return layoutDirection() == Qt::RightToLeft ? this->width() - Width - Left : Left;
}

void TSearchPanel::LayoutControls()
{
    const int editH = FEdit->sizeHint().height();
    FEdit->SetBounds(mirrored(25, 110), 6, 110, std::min(editH, 21));
    FExitButton->SetBounds(mirrored(5, 14), 7, 14, 14);
    PlaceButtons();
    FMatchCase->SetTop(8);
    if (FMatchCase->Width() < 20) FMatchCase->SetWidth(120);
}

void TSearchPanel::PlaceButtons()
{
    // 90 pixels each, 5 apart, from 140. Hidden buttons keep their places.
    int left = 140;
    for (TAdvGridButton* b : {FForwardButton, FBackwardButton, FHiliteButton}) {
        b->SetBounds(mirrored(left, 90), 5, 90, b->Height() > 0 ? 23 : 0);
        left += 95;
    }
    // The check box follows the highlight button, or takes its place when that is hidden.
    FMatchCase->SetLeft(FHiliteButton->Visible() ? 425 : 330);
}

void TSearchPanel::EditChanged()
{
    const bool any = !FEdit->Text().isEmpty();
    FForwardButton->SetEnabled(any);
    FBackwardButton->SetEnabled(any);
    FHiliteButton->SetEnabled(any);
    if (OnEditChange) OnEditChange(this);
}

void TSearchPanel::SetColor(TColor Value)
{
    FColor = Value;
    Invalidate();
}

void TSearchPanel::SetColorTo(TColor Value)
{
    FColorTo = Value;
    Invalidate();
}

void TSearchPanel::PaintPanel(TCanvas& Canvas)
{
    const TRect R{0, 0, width(), height()};
    Canvas.Brush().SetColor(FColor);
    Canvas.Pen().SetColor(FColor);
    if (FColorTo == clNone)
        Canvas.FillRect(R);
    else
        PaintGradientBands(Canvas, FColor, FColorTo, 32, R, false);
    Canvas.Pen().SetColor(FGrid->GridLineColor());
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(width(), 0);
}

void TSearchPanel::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        TCanvas c(this);
        PaintPanel(c);
    });
}

void TSearchPanel::resizeEvent(QResizeEvent* e)
{
    TPanel::resizeEvent(e);
    if (layoutDirection() == Qt::RightToLeft) platform::Guarded([this] { LayoutControls(); });
}

// A button's accelerator key is the grid's dialog character: the grid tries the buttons in their order,
// so two captions marking one letter always give it to the first.
bool TSearchPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Shortcut)
        for (TAdvGridButton* b : {FForwardButton, FBackwardButton, FHiliteButton})
            if (watched == b) {
                const QChar key = platform::CaptionAccelerator(b->Caption());
                platform::Guarded([&] { FGrid->SearchFooterDialogChar(key); });
                return true;
            }
    return TPanel::eventFilter(watched, e);
}

void TSearchPanel::showEvent(QShowEvent* e)
{
    TPanel::showEvent(e);
    if (FCreated) return;
    // The first showing is the bar's window creation: its controls are placed and the grid hears of it.
    FCreated = true;
    platform::Guarded([this] {
        LayoutControls();
        if (FGrid->OnCreatedSearchFooter) FGrid->OnCreatedSearchFooter(FGrid);
    });
}

// ---------------------------------------------------------------------------------------------------------
// The grid's side of the bar: building it, applying the SearchFooter settings, and its events turned into
// searches and highlights.

void TZurIrovodUdav::createSearchPanel()
{
    auto* p = new TSearchPanel(this);
    finder.FSearchPanel = p;
    p->hide();
    p->SetHeight(0);
    p->OnEditChange = [this](TObject*) { SearchFooterEditChange(); };
    p->OnForwardClick = [this](TObject*) { SearchFooterForward(); };
    p->OnBackwardClick = [this](TObject*) { SearchFooterBackward(); };
    p->OnExitClick = [this](TObject*) { SearchFooterClose(); };
    p->OnHighlightClick = [this](TObject*) { SearchFooterHighlight(); };
    FSearchFooter->OnChange = [this](TObject*) { UpdateSearchPanel(); };
}

void TZurIrovodUdav::alignSearchPanel()
{
    TSearchPanel* p = finder.FSearchPanel;
    if (!p || !FSearchFooter->Visible()) return;
    p->SetBounds(0, ClientGridHeight() - 32, ClientGridWidth(), 32);
    p->raise();
}

void TZurIrovodUdav::UpdateSearchPanel()
{
    TSearchPanel* p = finder.FSearchPanel;
    if (!p || lifecycle.FLoading) return;
    TSearchFooter& sf = *FSearchFooter;
    // 1. A highlight that belongs to a bar being closed, or to the always-on highlight, goes first.
    if ((p->HiliteButton()->Down() && p->Visible() && !sf.Visible()) || sf.AlwaysHighLight()) UnHilightInGrid(false);
    // 2. Colours, visibility, texts and font.
    p->SetColor(sf.Color());
    p->SetColorTo(sf.ColorTo());
    p->FindNextCaption = sf.FindNextCaption();
    p->FindPrevCaption = sf.FindPrevCaption();
    p->MatchCaseCaption = sf.MatchCaseCaption();
    p->HighLightCaption = sf.HighLightCaption();
    p->HintClose = sf.HintClose();
    p->HintFindNext = sf.HintFindNext();
    p->HintFindPrev = sf.HintFindPrev();
    p->HintHighlight = sf.HintHighlight();
    p->ForwardButton()->SetCaption(sf.FindNextCaption());
    p->BackwardButton()->SetCaption(sf.FindPrevCaption());
    p->MatchCase()->SetCaption(sf.MatchCaseCaption());
    p->HiliteButton()->SetCaption(sf.HighLightCaption());
    p->setFont(sf.Font().ToQFont());
    // 3. The buttons' look follows the grid's control style.
    for (TAdvGridButton* b : {p->BackwardButton(), p->ForwardButton(), p->HiliteButton()}) {
        switch (FControlLook.ControlStyle()) {
        case csFlat: b->SetFlat(true); break;
        case csWinXP:
        case csTheme:
            if (!look.FAutoThemeAdapt) {
                b->SetAutoXPStyle(true);
                b->SetFlat(false);
            }
            break;
        case csClassic:
            b->SetAutoXPStyle(false);
            b->SetFlat(false);
            break;
        default: break;
        }
        if (look.FAutoThemeAdapt) {
            b->SetAutoThemeAdapt(true);
            b->SetFlat(true);
        }
    }
    // 4. What is shown, with the hints.
    p->HiliteButton()->SetVisible(sf.ShowHighLight());
    p->ExitButton()->SetVisible(sf.ShowClose());
    p->MatchCase()->SetVisible(sf.ShowMatchCase());
    p->MatchCase()->SetTransparent(true);
    p->BackwardButton()->SetVisible(sf.ShowFindPrev());
    p->ForwardButton()->SetVisible(sf.ShowFindNext());
    const auto hint = [](TAdvGridButton* b, const QString& h) {
        b->SetHint(h);
        b->SetShowHint(!h.isEmpty());
    };
    hint(p->ForwardButton(), sf.HintFindNext());
    hint(p->BackwardButton(), sf.HintFindPrev());
    hint(p->ExitButton(), sf.HintClose());
    hint(p->HiliteButton(), sf.HintHighlight());
    // 5, 6. The check box moves into the highlight button's place when that is hidden; hidden buttons
    // keep their places with no height.
    p->ForwardButton()->SetHeight(sf.ShowFindNext() ? 23 : 0);
    p->BackwardButton()->SetHeight(sf.ShowFindPrev() ? 23 : 0);
    p->HiliteButton()->SetHeight(sf.ShowHighLight() ? 23 : 0);
    p->MatchCase()->SetHeight(sf.ShowMatchCase() ? 18 : 0);
    p->PlaceButtons();
    // 7. Shown along the bottom edge, the current row kept above it.
    p->SetVisible(sf.Visible());
    if (sf.Visible()) {
        alignSearchPanel();
        ScrollAboveSearchFooter();
    } else {
        p->SetHeight(0);
    }
    Invalidate();
}

TFindParams TZurIrovodUdav::footerFindParams(bool Forward, bool Backward)
{
    TSearchPanel* p = finder.FSearchPanel;
    const TSearchFooter& sf = *FSearchFooter;
    TFindParams P{fnAutoGoto};
    if (Backward) P.Include(fnBackward);
    if (p->HiliteButton()->Down()) P.Include(fnIgnoreHTMLTags);
    if (p->MatchCase()->Checked()) P.Include(fnMatchCase);
    if (sf.SearchActiveColumnOnly()) P.Include(fnFindInCurrentCol);
    if (sf.SearchMatchStart()) P.Include(fnMatchStart);
    const bool typing = !Forward && !Backward;
    if (typing) {
        if (sf.SearchFixedCells()) P.Include(fnIncludeFixed);
        if (sf.SearchHiddenRows()) P.Include(fnIncludeHiddenRows);
    }
    if ((typing || Forward) && sf.SearchDirection() == sdLeftRight) P.Include(fnDirectionLeftRight);
    if (sf.SearchColumn() >= 0 && sf.SearchColumn() < ColCount()) {
        finder.FFindCol = sf.SearchColumn();
        P.Include(fnFindInPresetCol);
    }
    return P;
}

// Marks (or unmarks) every occurrence of the bar's text: in the normal cells, or in SearchColumn alone.
void TZurIrovodUdav::footerHighlight(bool On)
{
    TSearchPanel* p = finder.FSearchPanel;
    const int col = FSearchFooter->SearchColumn();
    if (On) {
        const QString t = p->EditControl()->Text();
        const bool cs = p->MatchCase()->Checked();
        if (col == -1)
            HilightInGrid(false, cs, t);
        else
            HilightInCol(false, cs, col, t);
    } else if (col == -1) {
        UnHilightInGrid(false);
    } else {
        UnHilightInCol(false, col);
    }
}

void TZurIrovodUdav::SearchFooterEditChange()
{
    TSearchPanel* p = finder.FSearchPanel;
    if (!p) return;
    TRetEdit* edit = p->EditControl();
    const QString text = edit->Text();
    bool DefaultSearch = true;
    if (OnSearchEditChange) OnSearchEditChange(this, text, DefaultSearch);
    if (!DefaultSearch || !FSearchFooter->AutoSearch()) return;
    const TFindParams P = footerFindParams(false, false);
    const bool highlight = p->HiliteButton()->Down() || FSearchFooter->AlwaysHighLight();
    if (highlight) footerHighlight(false);
    // The edit repaints its new colour at once.
    const auto recolour = [edit](TColor c) {
        edit->SetColor(c);
        edit->SetWidth(edit->Width() + 1);
        edit->SetWidth(edit->Width() - 1);
    };
    if (!text.isEmpty()) {
        finder.SearchCell = Find(TPoint{-1, -1}, text, P);
        DoSearchFooterAction(text, finder.SearchCell.X, finder.SearchCell.Y, saFindFirst);
        if (finder.SearchCell == TPoint{-1, -1}) {
            recolour(clRed);
        } else {
            recolour(clWindow);
            ScrollInView(finder.SearchCell.X, finder.SearchCell.Y);
            if (highlight) footerHighlight(true);
        }
    } else {
        recolour(clWindow);
        if (p->HiliteButton()->Down()) footerHighlight(false);
    }
}

namespace {
// The extra scroll of a button search near the bottom: the hit stays clear of the last rows.
void scrollClearOfBottom(TZurIrovodUdav& g)
{
    const int k = g.FloatingFooter().Visible() ? 1 : 0;
    if (g.TopRow() + g.VisibleRowCount() - 2 - k < g.Row() && g.VisibleRowCount() + g.FixedRows() + k < g.RowCount())
        g.SetTopRow(g.TopRow() + 2);
}
}  // namespace

void TZurIrovodUdav::SearchFooterForward()
{
    searchFooterStep(true);
}

void TZurIrovodUdav::SearchFooterBackward()
{
    searchFooterStep(false);
}

void TZurIrovodUdav::searchFooterStep(bool Forward)
{
    TSearchPanel* p = finder.FSearchPanel;
    if (!p) return;
    const QString text = p->EditControl()->Text();
    if (!FSearchFooter->AutoSearch()) {
        if (text != FSearchFooter->LastSearch()) finder.SearchCell = TPoint{-1, -1};
        FSearchFooter->SetLastSearch(text);
    }
    finder.SearchCell = Find(finder.SearchCell, text, footerFindParams(Forward, !Forward));
    const bool found = finder.SearchCell != TPoint{-1, -1};
    // Forward the hit is brought into view before the bottom is cleared, backward after it.
    if (Forward && found) ScrollInView(finder.SearchCell.X, finder.SearchCell.Y);
    scrollClearOfBottom(*this);
    if (!Forward && found) ScrollInView(finder.SearchCell.X, finder.SearchCell.Y);
    DoSearchFooterAction(text, finder.SearchCell.X, finder.SearchCell.Y, Forward ? saFindNext : saFindPrevious);
    p->Invalidate();
}

void TZurIrovodUdav::SearchFooterHighlight()
{
    TSearchPanel* p = finder.FSearchPanel;
    if (!p) return;
    // Down marks the bar's text beside what is marked already; up takes every mark away.
    footerHighlight(p->HiliteButton()->Down());
}

void TZurIrovodUdav::SearchFooterClose()
{
    if (OnSearchFooterClose) OnSearchFooterClose(this);
    FSearchFooter->SetVisible(false);
}

void TZurIrovodUdav::focusSearchFooter()
{
    if (finder.FSearchPanel && searchFooterShown()) finder.FSearchPanel->EditControl()->SetFocus();
}

int TZurIrovodUdav::SearchFooterDialogChar(QChar Key)
{
    TSearchPanel* p = finder.FSearchPanel;
    if (!p || !FSearchFooter->Visible()) return 0;
    if (p->ForwardButton()->DialogChar(Key)) return 1;
    if (p->BackwardButton()->DialogChar(Key)) return 1;
    TAdvGridButton* hi = p->HiliteButton();
    const QString cap = hi->Caption();
    const qsizetype amp = cap.indexOf(QLatin1Char('&'));
    const bool mine = amp >= 0 && amp + 1 < cap.size() && cap.at(amp + 1).toUpper() == Key.toUpper();
    if (!mine || !hi->Visible() || !hi->isEnabled()) return 0;
    // The accelerator toggles the button as a click would.
    hi->SetDown(!hi->Down());
    return hi->DialogChar(Key) ? 1 : 0;
}
