#include "controls/dropdown/AdvDetail_complete.h"

TCompletion CompleteTypedText(const QString& Text, int SelStart, int Count,
                              const std::function<QString(int)>& Caption, bool MatchCase)
{
    TCompletion r;
    SelStart = std::clamp(SelStart, 0, int(Text.length()));
    const QString P = Text.left(SelStart);
    const QString L = MatchCase ? P : P.toUpper();
    if (!L.isEmpty()) {
        for (int i = 0; i < Count; ++i) {
            const QString c = Caption(i);
            if (c.length() < L.length()) continue;
            const bool match = MatchCase ? c.startsWith(L) : c.left(L.length()).toUpper() == L;
            if (!match) continue;
            r.Item = i;
            r.Text = Text.left(L.length()) + c.mid(L.length(), 255);
            r.TypedLength = int(L.length());
            r.Changed = true;
            return r;
        }
    }
    if (!P.isEmpty()) {
        r.Text = P;
        r.TypedLength = int(P.length());
        r.Changed = true;
    }
    return r;
}
