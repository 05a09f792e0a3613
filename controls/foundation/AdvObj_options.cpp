// Option objects of the grid: setters with their notifications and the selective Assign rules.
#include "controls/foundation/AdvObj_options.h"

// ---- TNavigation ----

void TNavigation::SetAdvanceAuto(bool Value)
{
    // Setting the current value again returns here, so a repeated true does not turn
    // AdvanceOnEnter back on if it was switched off in between. Turning AdvanceAuto off leaves
    // AdvanceOnEnter as it is.
    if (V.FAdvanceAuto == Value) return;
    V.FAdvanceAuto = Value;
    if (Value) V.FAdvanceOnEnter = true;
}

void TNavigation::Assign(const TObject* Source)
{
    // A null Source also casts to null and is ignored; a match goes on to the overload taking a
    // reference, which does the copying.
    if (auto* src = dynamic_cast<const TNavigation*>(Source)) Assign(*src);
}

void TNavigation::Assign(const TNavigation& Source)
{
    V = Source.V;
}

// ---- TMouseActions ----

bool TMouseActions::isDesigning()
{
    bool designing = false;
    // The handler answers through the by-reference flag; with no handler assigned the answer stays
    // false and the disjunct modes may be combined.
    if (OnIsDesigning) OnIsDesigning(this, designing);
    return designing;
}

void TMouseActions::SetDisjunctRowSelect(bool Value)
{
    V.FDisjunctRowSelect = Value;
    // The other two flags are cleared in the fields, not through their setters, and only when this
    // mode is turned on; turning it off changes neither.
    if (Value && isDesigning()) {
        V.FDisjunctColSelect = false;
        V.FDisjunctCellSelect = false;
    }
}

void TMouseActions::SetDisjunctColSelect(bool Value)
{
    V.FDisjunctColSelect = Value;
    if (Value && isDesigning()) {
        V.FDisjunctRowSelect = false;
        V.FDisjunctCellSelect = false;
    }
}

void TMouseActions::SetDisjunctCellSelect(bool Value)
{
    V.FDisjunctCellSelect = Value;
    if (Value && isDesigning()) {
        V.FDisjunctRowSelect = false;
        V.FDisjunctColSelect = false;
    }
}

void TMouseActions::SetHotmailRowSelect(bool Value)
{
    FHotmailRowSelect = Value;
    // Turning it off leaves DisjunctRowSelect and CheckAllCheck as they are.
    if (Value) {
        V.FDisjunctRowSelect = true;
        V.FCheckAllCheck = true;
    }
    if (OnInvalidate) OnInvalidate(this);
}

void TMouseActions::SetEditOnDblClickOnly(bool Value)
{
    FEditOnDblClickOnly = Value;
    if (Value && OnDisableEdit) OnDisableEdit(this);
}

void TMouseActions::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TMouseActions*>(Source)) Assign(*src);
}

void TMouseActions::Assign(const TMouseActions& Source)
{
    // Copies past the setters, so the three disjunct flags arrive just as the source holds them,
    // even while designing.
    V = Source.V;
}

// ---- TBands ----

void TBands::changedWhileActive()
{
    if (V.FActive && OnChange) OnChange(this);
}

void TBands::SetSecondaryLength(int Value)
{
    if (V.FSecondaryLength == Value) return;
    V.FSecondaryLength = Value;
    // The total must be updated before the event, since a handler that calls IsPrimaryRow would
    // otherwise divide by the old cycle length.
    FTotalLength = V.FPrimaryLength + V.FSecondaryLength;
    changedWhileActive();
}

void TBands::SetPrimaryLength(int Value)
{
    if (V.FPrimaryLength == Value) return;
    V.FPrimaryLength = Value;
    FTotalLength = V.FPrimaryLength + V.FSecondaryLength;
    changedWhileActive();
}

bool TBands::IsPrimaryRow(int ARow, int AFixedRows) const
{
    if (FTotalLength <= 0) return true;
    // Widened first because the difference of two ints can overflow an int.
    const long long d = static_cast<long long>(ARow) - AFixedRows;
    long long m = d % FTotalLength;
    // In C++ the remainder takes the sign of the dividend. With lengths 2 and 1 and one fixed row,
    // row 0 gives -1, which becomes 2 and is not primary, while row 1 gives 0 and is primary.
    if (m < 0) m += FTotalLength;
    return m < V.FPrimaryLength;
}

void TBands::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TBands*>(Source)) Assign(*src);
}

void TBands::Assign(const TBands& Source)
{
    V = Source.V;
    FTotalLength = V.FPrimaryLength + V.FSecondaryLength;
}

// ---- TSyncGrid ----

void TSyncGrid::SetGrid(TObject* Value)
{
    // Null passes this test and clears the link.
    if (Value != nullptr && Value == FOwner) return;
    FGrid = Value;
}

void TSyncGrid::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TSyncGrid*>(Source)) Assign(*src);
}

void TSyncGrid::Assign(const TSyncGrid& Source)
{
    if (&Source == this) return;
    // If the source's grid is this object's owner, SetGrid ignores it and the previous grid stays,
    // while the flags below are still copied.
    SetGrid(Source.Grid());
    V = Source.V;
}

// ---- TFocusHelper ----

void TFocusHelper::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TFocusHelper*>(Source)) Assign(*src);
}

// ---- TSearchFooter ----

TSearchFooter::TSearchFooter(TObject* AOwner, bool InitDesign) : FOwner(AOwner)
{
    FFont.SetName(QStringLiteral("Tahoma"));
    FFont.SetHeight(-11);
    FFont.SetColor(clWindowText);
    FFont.SetStyle({});
    if (InitDesign) SetDesignTexts();
}

void TSearchFooter::SetDesignTexts()
{
    V.FFindNextCaption = QStringLiteral("Find &next");
    V.FFindPrevCaption = QStringLiteral("Find &previous");
    V.FMatchCaseCaption = QStringLiteral("Match case");
    V.FHintClose = QStringLiteral("Close");
    V.FHintFindPrev = QStringLiteral("Find previous occurrence");
    V.FHintHighlight = QStringLiteral("Highlight occurrences");
    V.FHintFindNext = QStringLiteral("Find next occurrence");
    V.FHighLightCaption = QStringLiteral("Highlight");
    // The texts are written straight to the fields, so the whole set causes one event. When called
    // from the constructor it causes none, as OnChange is not yet assigned.
    changed();
}

void TSearchFooter::changed()
{
    if (OnChange) OnChange(this);
}

void TSearchFooter::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    changed();
}

void TSearchFooter::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TSearchFooter*>(Source)) Assign(*src);
}

void TSearchFooter::Assign(const TSearchFooter& Source)
{
    if (&Source == this) return;
    V = Source.V;
    FFont.Assign(Source.FFont);
}
