// The pocket calculator behind the calculator drop-down: strictly left-to-right evaluation with a memory
// register, worked on a display text that every step reads back as a number and writes again.
#pragma once

#include <QChar>
#include <QString>

// Meanings of the key pad's keys (their Tag).
enum TCalcKeyTag : int {
    ckDigit0 = 0,  // 0..9 digits
    ckAdd = 10,
    ckSubtract = 11,
    ckMultiply = 12,
    ckDivide = 13,
    ckSign = 14,
    ckDecimal = 15,
    ckClear = 16,
    ckEquals = 17,
    ckPercent = 18,
    ckOn = 30,
    ckBack = 31,
    ckClearEntry = 32,
    ckMemClear = 33,
    ckMemRecall = 34,
    ckMemStore = 35,
    ckMemAdd = 36,
    ckSqrt = 37,
    ckReciprocal = 38,
};

// The display the calculator works on: the edit's value without prefix and suffix, written through the
// edit's own number formatting.
class TCalcDisplay {
public:
    virtual ~TCalcDisplay() = default;
    virtual QString Text() const = 0;
    // The Text writer: numeric text is formatted again with the precision, "Error" stays as it is.
    virtual void SetText(const QString& Value) = 0;
    // 0 for an empty display, "Error" or "-".
    virtual double GetFloatValue() const = 0;
    virtual void SetFloatValue(double Value) = 0;
    virtual int MaxLength() const = 0;
    virtual QChar DecimalSeparator() const = 0;
    virtual QChar ThousandSeparator() const = 0;
    virtual void SetModified(bool) {}
};

// What a step of the calculator asks of its owner besides the display.
struct TCalcRequest {
    bool Close = false;      // the pad closes
    bool Cancelled = false;  // ... cancelled
};

class TCalculatorEngine {
public:
    explicit TCalculatorEngine(TCalcDisplay& Display) : FDisplay(Display) {}

    // The state a step may change, restored as a whole when the step fails.
    struct State {
        int Decim = 0;           // 0 while the integer part is typed; 10, 100, ... after the decimal point
                                 // (DecimFull once the ninth decimal is in)
        bool NewVal = false;     // the next digit starts a new number
        long double PrevVal = 0; // the accumulator
        int PrevOp = -1;         // -1 none, 0 add, 1 multiply, 2 subtract, 3 divide
        long double MVal = 0;    // the memory register
    };
    static constexpr int DecimFull = 0x7FFFFFFF;
    const State& CurrentState() const { return S; }
    long double Memory() const { return S.MVal; }
    long double Accumulator() const { return S.PrevVal; }
    int PendingOperation() const { return S.PrevOp; }

    // The display read as a number: thousand separators removed, the locale's float conversion. Raises
    // platform::EConvertError for a display that is no number.
    double ReadDisplay() const;

    void ApplyPendingOperation();
    void OpAdd();
    void OpSubtract();
    void OpMultiply();
    void OpDivide();
    void OpEquals();
    void OpPercent();

    // The "=" step for the program (CalcResult): the display is left unmodified. The decimal scale starts
    // again, so digits typed after it make a whole number.
    void Result();
    // A pad key by its tag. A display that is no number leaves display and state as they were.
    void KeyClick(int Tag);
    // The pad opens: a new number starts, accumulator, pending operation and memory stay.
    void StartEntry();
    // An operator character reaching the closed control (Enter or "=", "%", "*", "+", "-", "/", "C"):
    // calculated; true when the character was one of them.
    bool ClosedKey(QChar Key);
    // A character typed while the pad has the focus, after the edit has taken it.
    TCalcRequest ProcessCalcKey(QChar Key);
    // Called after a digit was typed into the edit while the pad is closed.
    void DigitTyped() { S.NewVal = false; }
    bool NewVal() const { return S.NewVal; }
    void SetNewVal(bool v) { S.NewVal = v; }
    // "C" typed: display 0, new number, nothing pending (accumulator and memory stay).
    void ClearTyped();

private:
    // Runs a step; a conversion failure inside it puts display and state back.
    template <class F>
    void guardedStep(F&& f);
    void clearAll();
    bool isNumberChar(QChar c) const { return c.isDigit(); }

    TCalcDisplay& FDisplay;
    State S;
};
