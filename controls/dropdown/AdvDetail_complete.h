// Completion of typed text with the first caption that starts with it, as the detail drop-down's edit
// does while the user types.
#pragma once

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
