// Grid vocabulary: the ordinals that files and programs store, the event signatures' argument kinds, and
// the sets beside them.
#include "controls/foundation/AdvObj.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

// One table row. Both values are plain int, so rows from unrelated enumerations fit in one vector,
// and the name is there only to label a failure.
struct Ordinal {
    const char* name;
    int actual;
    int expected;
};

// Uses EXPECT rather than ASSERT, so a run goes through the whole table and reports each row that
// moved instead of stopping at the first.
void expectOrdinals(const std::vector<Ordinal>& table)
{
    for (const Ordinal& o : table) EXPECT_EQ(o.actual, o.expected) << o.name;
}

// #v turns the enumerator into its own spelling, so ORD(edSpinEdit, 1) becomes
// Ordinal{"edSpinEdit", 1, 1}. The expected number is written out in each row and not taken from
// the row's position, so reordering rows changes nothing.
#define ORD(v, n) Ordinal{#v, static_cast<int>(v), n}

// Stored numbers keep their meaning only while no enumerator is inserted, removed or moved. A new
// one placed right after edNormal would make edSpinEdit 2 against the expected 1 and push every
// later row off by one as well.
TEST(AdvObjVocabulary, EditorTypeOrdinalsAreFixed)
{
    expectOrdinals({
        ORD(edNormal, 0), ORD(edSpinEdit, 1), ORD(edComboEdit, 2), ORD(edComboList, 3), ORD(edEditBtn, 4),
        ORD(edCheckBox, 5), ORD(edDateEdit, 6), ORD(edDateEditUpDown, 7), ORD(edTimeEdit, 8), ORD(edButton, 9),
        ORD(edDataCheckBox, 10), ORD(edNumeric, 11), ORD(edPositiveNumeric, 12), ORD(edFloat, 13),
        ORD(edCapital, 14), ORD(edMixedCase, 15), ORD(edPassword, 16), ORD(edUnitEditBtn, 17),
        ORD(edLowerCase, 18), ORD(edUpperCase, 19), ORD(edFloatSpinEdit, 20), ORD(edTimeSpinEdit, 21),
        ORD(edDateSpinEdit, 22), ORD(edNumericEditBtn, 23), ORD(edFloatEditBtn, 24), ORD(edCustom, 25),
        ORD(edRichEdit, 26), ORD(edNone, 27), ORD(edDateTimeEdit, 28), ORD(edValidChars, 29),
        ORD(edTrackbarDropDown, 30), ORD(edMemoDropDown, 31), ORD(edCalculatorDropDown, 32),
        ORD(edTimePickerDropDown, 33), ORD(edDetailDropDown, 34), ORD(edGridDropDown, 35),
        ORD(edColorPickerDropDown, 36), ORD(edImagePickerDropDown, 37), ORD(edAdvGridDropDown, 38),
        ORD(edPositiveFloat, 39), ORD(edNumericUnitEditBtn, 40), ORD(edFloatUnitEditBtn, 41),
        ORD(edMaskEditBtn, 42),
    });
    // The table above runs from 0 to 42 without a gap, which makes 43 members.
    EXPECT_EQ(EditorTypeCount, 43);
    // Ties the count to the last enumerator. Raising the count to 44 for a new member fails both
    // checks until the numbers here, and with them the table, are brought up to date.
    EXPECT_EQ(static_cast<int>(edMaskEditBtn) + 1, EditorTypeCount);
}

// These ordinals are also bit positions in TCellTypes. They run from 0 to 32, one more than a
// 32-bit word can hold, which the set test at the end of the file depends on.
TEST(AdvObjVocabulary, CellTypeOrdinalsAreFixed)
{
    expectOrdinals({
        ORD(ctBitmap, 0), ORD(ctIcon, 1), ORD(ctNone, 2), ORD(ctImageList, 3), ORD(ctCheckBox, 4),
        ORD(ctDataCheckBox, 5), ORD(ctRotated, 6), ORD(ctDataImage, 7), ORD(ctNode, 8), ORD(ctRadio, 9),
        ORD(ctEmpty, 10), ORD(ctImages, 11), ORD(ctPicture, 12), ORD(ctFilePicture, 13), ORD(ctValue, 14),
        ORD(ctProgress, 15), ORD(ctComment, 16), ORD(ctButton, 17), ORD(ctBitButton, 18),
        ORD(ctVirtCheckBox, 19), ORD(ctRowCheckBox, 20), ORD(ctProgressPie, 21), ORD(ctSummary, 22),
        ORD(ctRangeIndicator, 23), ORD(ctXPProgress, 24), ORD(ctInterface, 25), ORD(ctScrollbar, 26),
        ORD(ctRadioButton, 27), ORD(ctBalloon, 28), ORD(ctShape, 29), ORD(ctRating, 30),
        ORD(ctTriStateCheckBox, 31), ORD(ctExpand, 32),
    });
    EXPECT_EQ(static_cast<int>(ctExpand) + 1, CellTypeCount);
}

// There is no count to compare with here, so a style appended after ssAlphaNumericNoCase passes
// unnoticed until it gets its own row.
TEST(AdvObjVocabulary, SortStyleOrdinalsAreFixed)
{
    expectOrdinals({
        ORD(ssAutomatic, 0), ORD(ssAlphabetic, 1), ORD(ssNumeric, 2), ORD(ssDate, 3), ORD(ssAlphaNoCase, 4),
        ORD(ssAlphaCase, 5), ORD(ssShortDateEU, 6), ORD(ssShortDateUS, 7), ORD(ssCustom, 8),
        ORD(ssFinancial, 9), ORD(ssAnsiAlphaCase, 10), ORD(ssAnsiAlphaNoCase, 11), ORD(ssRaw, 12),
        ORD(ssHTML, 13), ORD(ssImages, 14), ORD(ssCheckBox, 15), ORD(ssDateTime, 16), ORD(ssTime, 17),
        ORD(ssAlphaNumeric, 18), ORD(ssAlphaNumericNoCase, 19),
    });
}

TEST(AdvObjVocabulary, OtherEnumerationOrdinalsAreFixed)
{
    // Numbering starts again at 0 for each group. Similar names do not share numbers: vtaCenter is
    // 1 and vtaBottom 2, but vaBottom is 1 and vaCenter 2, so a cast from one alignment to the
    // other would swap centre and bottom.
    expectOrdinals({
        ORD(cbTop, 0), ORD(cbLeft, 1), ORD(cbRight, 2), ORD(cbBottom, 3),
        ORD(GradientVertical, 0), ORD(GradientHorizontal, 1),
        ORD(vtaTop, 0), ORD(vtaCenter, 1), ORD(vtaBottom, 2),
        ORD(arrUp, 0), ORD(arrDown, 1), ORD(arrLeft, 2), ORD(arrRight, 3),
        ORD(tasButton, 0), ORD(tasCheck, 1),
        ORD(sdTopBottom, 0), ORD(sdLeftRight, 1),
        ORD(heFirstLastColumn, 0), ORD(heFirstLastRow, 1), ORD(heFirstLastCell, 2),
        ORD(paReplace, 0), ORD(paInsert, 1),
        ORD(adLeftRight, 0), ORD(adTopBottom, 1), ORD(adLeftRightInRow, 2), ORD(adTopBottomInCol, 3),
        ORD(pInsertBefore, 0), ORD(pInsertAfter, 1),
        ORD(caDefault, 0), ORD(caSnake, 1), ORD(caLoop, 2),
        ORD(fceNone, 0), ORD(fceDblClick, 1), ORD(fceLeftClick, 2), ORD(fceRightClick, 3),
        ORD(fceEdit, 0), ORD(fceComboEdit, 1), ORD(fceComboList, 2),
        ORD(waMoveSelection, 0), ORD(waScroll, 1),
        ORD(acNONE, 0), ORD(acSUM, 1), ORD(acAVG, 2), ORD(acCOUNT, 3), ORD(acMIN, 4), ORD(acMAX, 5),
        ORD(acSPREAD, 6), ORD(acCUSTOM, 7), ORD(acDISTINCT, 8), ORD(acSTDDEV, 9),
        ORD(vaTop, 0), ORD(vaBottom, 1), ORD(vaCenter, 2), ORD(vaUnderText, 3), ORD(vaAboveText, 4),
        ORD(vaFull, 5),
        ORD(haLeft, 0), ORD(haRight, 1), ORD(haCenter, 2), ORD(haBeforeText, 3), ORD(haAfterText, 4),
        ORD(haFull, 5),
    });
}

#undef ORD

// The argument kinds a handler is written against: by-value inputs, references for "var" arguments.
TEST(AdvObjVocabulary, EventSignaturesPassVarArgumentsByReference)
{
    using S = TObject*;
    // These checks run at compile time, so a changed signature stops the build. The exact type is
    // compared because std::function accepts any callable with convertible parameters: a handler
    // taking QString by value would still compile against QString&, and its answer would be lost.
    static_assert(std::is_same_v<TGetDisplTextEvent, std::function<void(S, int, int, QString&)>>);
    static_assert(std::is_same_v<TFloatFormatEvent, std::function<void(S, int, int, bool&, QString&)>>);
    static_assert(std::is_same_v<TColumnSizeEvent, std::function<void(S, int, bool&)>>);
    static_assert(std::is_same_v<TColumnSizingEvent, std::function<void(S, int, int)>>);
    static_assert(std::is_same_v<TUpdateColumnSizeEvent, std::function<void(S, int, int&)>>);
    static_assert(std::is_same_v<TClickCellEvent, std::function<void(S, int, int)>>);
    static_assert(std::is_same_v<TCanEditCellEvent, std::function<void(S, int, int, bool&)>>);
    // The last bool is passed by value here and in the check box event: the handler is told the
    // state and cannot change it.
    static_assert(std::is_same_v<TExpandClickEvent, std::function<void(S, int, int, bool)>>);
    static_assert(std::is_same_v<TCheckBoxClickEvent, std::function<void(S, int, int, bool)>>);
    static_assert(std::is_same_v<TGetEditorTypeEvent, std::function<void(S, int, int, TEditorType&)>>);
    static_assert(std::is_same_v<TCustomCellDrawEvent,
                                 std::function<void(S, TCanvas*, int, int, TGridDrawState, const TRect&, bool)>>);
    static_assert(std::is_same_v<TAnchorClickEvent, std::function<void(S, int, int, const QString&, bool&)>>);
    static_assert(std::is_same_v<TAnchorHintEvent, std::function<void(S, int, int, QString&)>>);
    // Comparison handlers return void and give their result through the final int&. The raw
    // variant below receives three ints in place of the two texts.
    static_assert(std::is_same_v<TCustomCompareEvent, std::function<void(S, const QString&, const QString&, int&)>>);
    static_assert(std::is_same_v<TRawCompareEvent, std::function<void(S, int, int, int, int&)>>);
    static_assert(std::is_same_v<TGridFormatEvent, std::function<void(S, int, TSortStyle&, QString&, QString&)>>);
    // Brush and font are pointers, so a handler changes the objects themselves and no reference
    // parameter is needed.
    static_assert(std::is_same_v<TGridColorEvent, std::function<void(S, int, int, TGridDrawState, TBrush*, TFont*)>>);
    static_assert(std::is_same_v<TGridGradientEvent, std::function<void(S, int, int, TColor&, TColor&, TColor&,
                                                                        TColor&, TCellGradientDirection&)>>);
    static_assert(std::is_same_v<TGridBorderEvent, std::function<void(S, int, int, TPen*, TCellBorders&)>>);
    static_assert(std::is_same_v<TGridAlignEvent, std::function<void(S, int, int, TAlignment&, TVAlignment&)>>);
    static_assert(std::is_same_v<TGridHintEvent, std::function<void(S, int, int, QString&)>>);
    static_assert(std::is_same_v<TGridBalloonEvent, std::function<void(S, int, int, QString&, QString&, int&)>>);
    static_assert(std::is_same_v<TCanAddRowEvent, std::function<void(S, bool&)>>);
    static_assert(std::is_same_v<TSearchEditChangeEvent, std::function<void(S, const QString&, bool&)>>);
    static_assert(std::is_same_v<TSpinClickEvent, std::function<void(S, int, int, int, bool)>>);
    static_assert(std::is_same_v<TImageChangeEvent, std::function<void(S, int, int)>>);
    static_assert(std::is_same_v<TIsDesigningEvent, std::function<void(S, bool&)>>);

    // A handler's answer reaches the firing code through the var arguments.
    TGridAlignEvent align = [](TObject*, int, int, TAlignment& ha, TVAlignment& va) {
        ha = taRightJustify;
        va = vtaBottom;
    };
    // Both start values differ from what the handler assigns, so the checks can pass only if the
    // references reach these variables.
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    align(nullptr, 5, 2, ha, va);
    EXPECT_EQ(ha, taRightJustify);
    EXPECT_EQ(va, vtaBottom);

    TGetEditorTypeEvent editor = [](TObject*, int, int, TEditorType& e) { e = edDataCheckBox; };
    TEditorType e = edNormal;
    editor(nullptr, 2, 5, e);
    EXPECT_EQ(static_cast<int>(e), 10);
}

TEST(AdvObjVocabulary, SetsIncludeExcludeAndCompare)
{
    TCellBorders b{cbTop, cbBottom};
    EXPECT_TRUE(b.Contains(cbTop));
    EXPECT_TRUE(b.Contains(cbBottom));
    EXPECT_FALSE(b.Contains(cbLeft));
    // Include has to return the set itself and not a copy, or the chained Exclude would be lost.
    // In bits, b goes from 9 (top 1, bottom 8) to 11 with left, then to 10 without top.
    b.Include(cbLeft).Exclude(cbTop);
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces. Sets with a single member do without them.
    EXPECT_EQ(b, (TCellBorders{cbLeft, cbBottom}));
    // An ordinal n is stored as bit n: left is 1 and bottom is 3, giving 2 + 8 = 10.
    EXPECT_EQ(b.Bits(), (1u << cbLeft) | (1u << cbBottom));
    // Plus is union, minus difference and times intersection: 10 with right (4) gives 14, 10
    // without left gives 8, and 10 with {left, top} (3) gives 2. The operators must leave b alone,
    // since a right edge kept from the first line would make the second fail.
    EXPECT_EQ(b + TCellBorders{cbRight}, (TCellBorders{cbLeft, cbRight, cbBottom}));
    EXPECT_EQ(b - TCellBorders{cbLeft}, TCellBorders{cbBottom});
    EXPECT_EQ(b * (TCellBorders{cbLeft, cbTop}), TCellBorders{cbLeft});
    EXPECT_TRUE(TCellBorders{}.Empty());

    TGridDrawState st{gdSelected, gdFixed};
    st.Exclude(gdSelected);
    EXPECT_EQ(st, TGridDrawState{gdFixed});

    // Cell kinds reach ordinal 32: the set must hold all of them.
    TCellTypes kinds{ctBitmap, ctExpand};
    // Ordinal 32 needs a 33rd bit, so a 32-bit store would be too narrow. Its neighbour 31, the
    // top bit of such a word, has to stay clear.
    EXPECT_TRUE(kinds.Contains(ctExpand));
    EXPECT_FALSE(kinds.Contains(ctTriStateCheckBox));
}

}  // namespace
