/*
 * Extends the text before the caret with the rest of a matching caption, then selects that added
 * tail so that the next typed character replaces it; the scanning overload only supplies a linear
 * search to the one that builds the result.
 */
#include "controls/dropdown/AdvDetail_complete.h"

#include "controls/dropdown/AdvDropDown_numbers.h"

TCompletion CompleteTypedText(const QString& Text, int SelStart, const std::function<int(const QString&)>& FirstMatch,
                              const std::function<QString(int)>& Caption)
{
    TCompletion r;
    SelStart = std::clamp(SelStart, 0, int(Text.length()));
    const QString P = Text.left(SelStart);
    // Returns with Changed still false, unlike the no-match case below, which sets it.
    if (P.isEmpty()) return r;
    r.TypedLength = int(P.length());
    r.Changed = true;
    const int i = FirstMatch(P);
    if (i < 0) {
        r.Text = P;
        return r;
    }
    r.Item = i;
    // The typed characters keep their own case: "ber" with caption "Berlin" gives "berlin".
    r.Text = P + Caption(i).mid(P.length(), 255);
    return r;
}

TCompletion CompleteTypedText(const QString& Text, int SelStart, int Count,
                              const std::function<QString(int)>& Caption, bool MatchCase)
{
    const auto first = [&](const QString& P) {
        const QString L = AdvDropDown::UpperCaseUnless(P, MatchCase);
        for (int i = 0; i < Count; ++i) {
            const QString c = Caption(i);
            if (c.length() < L.length()) continue;
            // The lowest matching index wins, so caption order decides between equal prefixes.
            if (AdvDropDown::UpperCaseUnless(c.left(L.length()), MatchCase) == L) return i;
        }
        return -1;
    };
    return CompleteTypedText(Text, SelStart, first, Caption);
}

void ShowCompletion(QLineEdit& Edit, int PrefixLength, const TCompletion& C)
{
    const int end = PrefixLength + int(C.Text.length());
    // The negative length selects backwards, leaving the caret at the left: prefix 2, text 6,
    // typed 3 gives end 8, length -3, caret 5.
    if (C.Item >= 0) Edit.setSelection(end, C.TypedLength - int(C.Text.length()));
    else Edit.setCursorPosition(end);
}
