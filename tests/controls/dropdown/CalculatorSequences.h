// Key sequences of the calculator with the display each leaves (Precision 2, "." as the decimal
// separator), shared by the tests of its arithmetic and of the control that shows it.
#pragma once

#include "controls/dropdown/AdvCalculator_engine.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

struct Sequence {
    const char* keys;
    const char* display;  // after the last key
};

inline const std::vector<Sequence>& CalculatorSequences()
{
    static const std::vector<Sequence> table = {
        // chains evaluate left to right, an operator applies the pending one first
        {"2 + 3 * 4 =", "20.00"}, {"5 + + 3 =", "13.00"}, {"5 + - 3 =", "7.00"},
        {"2 + 3 = =", "5.00"}, {"9 / 4 =", "2.25"}, {"1 0 - 2 5 =", "-15.00"},
        // percent of the accumulator, then the pending operation
        {"2 0 0 + 1 0 %", "20.00"}, {"2 0 0 + 1 0 % =", "220.00"}, {"5 0 %", "0.00"},
        // memory
        {"5 MS C 3 + MR =", "8.00"}, {"5 M+ M+ MR", "10.00"}, {"5 MS MC MR", "0.00"},
        {"4 M+ C CE ON MR", "4.00"},
        // decimals: the scale, and what the clear keys do to it
        {"1 . 5 C 7", "7.00"}, {"1 . 5 CE 7", "0.07"}, {". 5", "0.50"},
        // decimals past what the scale counts change nothing (the scale stops at 1e9 rather than wrapping)
        {"1 . 1 1 1 1 1 1 1 1 1 1 1 1", "1.11"}, {"1 . 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "1.11"},
        // sign change
        {"5 +/-", "-5.00"}, {"5 +/- +/-", "5.00"}, {"5 +/- + 3 =", "-2.00"},
        // errors: division by zero, root of a negative number, reciprocal of zero; the next digit replaces them
        {"5 / 0 =", "Error"}, {"5 / 0 = 3", "3.00"}, {"5 / 0 = + 2 =", "2.00"},
        {"4 +/- sqrt", "Error"}, {"0 1/x", "Error"}, {"4 sqrt", "2.00"}, {"4 1/x", "0.25"},
        // back space only while nothing is pending
        {"7 Back", "0.00"}, {"1 2 . 5 Back", "12.00"}, {"5 + Back", "5.00"},
        // keys without a meaning
        {"5 C", "0.00"}};
    return table;
}

// The key's tag from its caption ("ON" for the unlabelled key).
inline int tagOf(const QString& key)
{
    static const QStringList names = {"+", "-", "*", "/", "+/-", ".", "C", "=", "%"};
    bool digit = false;
    const int d = key.toInt(&digit);
    if (digit && key.length() == 1) return d;
    if (const int i = names.indexOf(key); i >= 0) return ckAdd + i;
    static const QStringList more = {"ON", "Back", "CE", "MC", "MR", "MS", "M+", "sqrt", "1/x"};
    if (const int i = more.indexOf(key); i >= 0) return ckOn + i;
    ADD_FAILURE() << "unknown key " << key.toStdString();
    return 99;
}
