// Completion of typed text with the first caption that starts with it, as the detail drop-down's edit
// does while the user types.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>

struct TCompletion {
    int Item = -1;        // the completed item, -1 when none matched
    QString Text;         // the new edit text
    int TypedLength = 0;  // characters typed (the caret stands after them, the rest is selected)
    bool Changed = false; // the text is to be replaced
};

// Text typed so far (the characters before SelStart are what was typed); Caption(i) for i in 0 .. Count-1.
// An empty typed part matches nothing; without a match the text is cut at the caret.
TCompletion CompleteTypedText(const QString& Text, int SelStart, int Count,
                              const std::function<QString(int)>& Caption, bool MatchCase);
// The same with the match found by FirstMatch (typed part -> the first matching item, -1 for none), for
// lists searched through an index.
TCompletion CompleteTypedText(const QString& Text, int SelStart, const std::function<int(const QString&)>& FirstMatch,
                              const std::function<QString(int)>& Caption);

// After the completed text is written into Edit (whose value starts after PrefixLength characters): the
// completed tail selected with the caret after the typed characters, or the caret at the end without a match.
void ShowCompletion(QLineEdit& Edit, int PrefixLength, const TCompletion& C);
