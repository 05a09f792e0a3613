// A drop-down whose text is the display of a pocket calculator; the pop-up holds the calculator's key pad.
#pragma once

#include "controls/dropdown/AdvCalculator_engine.h"
#include "controls/dropdown/AdvCalculator_keypad.h"
#include "controls/dropdown/AdvDropDown.h"

#include <algorithm>

class TAdvCalculatorDropdown : public TAdvCustomDropDown {
    Q_OBJECT
public:
    explicit TAdvCalculatorDropdown(QWidget* AOwner = nullptr);
    ~TAdvCalculatorDropdown() override;

    TButtonAppearance& CalcButtonAppearance() { return FCalcButtonAppearance; }
    void SetCalcButtonAppearance(const TButtonAppearance& Value) { FCalcButtonAppearance.Assign(Value); }
    bool ShowThousandSeparator() const { return FShowThousandSeparator; }
    void SetShowThousandSeparator(bool Value);
    // The display as a number (0 when it is none); writing shows the value with the precision.
    double Value();
    void SetValue(double Value);
    // The "=" key.
    void CalcResult();
    // Digits, "+/-" and "." (keys and typed characters) are refused once the display has this many
    // characters; 0 no limit. The display itself is never cut: results show with every decimal.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = std::max(Value, 0); }
    TCustomButtonPanel* ButtonPanel() const { return FAdvButtonPanel; }
    const TCalculatorEngine& Engine() const { return FEngine; }

    void SetComponentStyle(TQeltStyle AStyle) override;
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DropDownKeyPress(QChar& Key) override;
    void DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // The key-press step (also for characters the grid's editor hands on): operators calculate while the
    // pad is closed, digits start a new number after an operator.
    void HandleKeyPress(QChar& Key) override;
    // Prepares the display before every pad key and every character handled while the pad shows.
    virtual void BeforeCalculate() {}
    // A character typed while the pad has the focus, after the edit has taken it: calculates, and Enter or
    // Escape closes the pad.
    void ProcessCalcKey(QChar Key);

protected:
    // Operators typed into the closed edit calculate (the float edit type would drop them).
    void TypedBeforeFilter(QChar& Key) override;
    // Entering the edit (not its window coming back to the front) selects the whole value.
    virtual void HandleCMEnter();
    void HandleDoEnter() override;

private:
    // The edit's value as the calculator's display.
    class Display : public TCalcDisplay {
    public:
        explicit Display(TAdvCalculatorDropdown& Owner) : FOwner(Owner) {}
        QString Text() const override { return FOwner.Text(); }
        // A written display puts the caret at its start, as the class library's edit does: a digit typed next
        // is not refused for a full precision behind the caret.
        void SetText(const QString& Value) override
        {
            FOwner.SetText(Value);
            FOwner.setCursorPosition(0);
        }
        double GetFloatValue() const override { return FOwner.GetFloatValue(); }
        void SetFloatValue(double Value) override
        {
            FOwner.SetFloatValue(Value);
            FOwner.setCursorPosition(0);
        }
        int MaxLength() const override { return FOwner.FMaxLength; }
        QChar DecimalSeparator() const override;
        QChar ThousandSeparator() const override;
        void SetModified(bool Value) override { FOwner.SetModified(Value); }

    private:
        TAdvCalculatorDropdown& FOwner;
    };
    bool padShowing() const;
    void CalcButtonClick(int Index);
    void caretAfter(int Characters);

    TCustomButtonPanel* FAdvButtonPanel = nullptr;
    Display FDisplay{*this};
    TCalculatorEngine FEngine{FDisplay};
    bool FCalcClosed = true;
    TButtonAppearance FCalcButtonAppearance;
    bool FShowThousandSeparator = false;
    int FMaxLength = 0;
};
