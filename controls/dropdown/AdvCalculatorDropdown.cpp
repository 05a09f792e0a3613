#include "controls/dropdown/AdvCalculatorDropdown.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "platform/EventGuard.h"
#include "platform/Format.h"

#include <QApplication>
#include <QFocusEvent>

#include <array>

QChar TAdvCalculatorDropdown::Display::DecimalSeparator() const { return GetLocaleDecimalSeparator(); }
QChar TAdvCalculatorDropdown::Display::ThousandSeparator() const { return GetLocaleThousandSeparator(); }

TAdvCalculatorDropdown::TAdvCalculatorDropdown(QWidget* AOwner) : TAdvCustomDropDown(AOwner)
{
    // The base applied its style before this class existed; the pad's look follows it now, as part of the
    // base's construction, so the settings below win over the style's.
    SetComponentStyle(GetComponentStyle());
    SetDropDownColor(0xFFFFFF);
    SetDropDownWidth(230);
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    SetEditType(etFloat);
    SetPrecision(2);
    createDropDownFormInConstructor();
}

TAdvCalculatorDropdown::~TAdvCalculatorDropdown() = default;

void TAdvCalculatorDropdown::SetComponentStyle(TQeltStyle AStyle)
{
    if (ReplayingConstruction()) return;  // taken in the constructor
    TAdvCustomDropDown::SetComponentStyle(AStyle);
    TAdvButtonAppearance& b = ButtonAppearance();
    TButtonAppearance& c = FCalcButtonAppearance;
    c.SetBorderColor(b.BorderColor());
    c.SetBorderColorHot(b.BorderColorHot());
    c.SetBorderColorDown(b.BorderColorDown());
    c.SetColor(b.Color());
    c.SetColorTo(b.ColorTo());
    c.SetColorDown(b.ColorDown());
    c.SetColorDownTo(b.ColorDownTo());
    c.SetColorHot(b.ColorHot());
    c.SetColorHotTo(b.ColorHotTo());
    if (AStyle == tsOffice2010Blue || AStyle == tsOffice2010Silver || AStyle == tsOffice2010Black) {
        c.SetGlowColorHot(b.ColorHot());
        c.SetGlowColorDown(b.ColorHot());
    } else {
        c.SetGlowColorDown(0xD5C244);
        c.SetGlowColorHot(b.ColorDownTo());
    }
}

double TAdvCalculatorDropdown::Value()
{
    if (Text().isEmpty()) SetText(QStringLiteral("0"));
    try {
        return FEngine.ReadDisplay();
    } catch (const platform::EConvertError&) {
        return 0;
    }
}

void TAdvCalculatorDropdown::SetValue(double Value)
{
    const std::array<platform::TVarRec, 1> args{platform::TVarRec{Value}};
    SetText(platform::Format(QStringLiteral("%g"), args, {GetLocaleDecimalSeparator(), GetLocaleThousandSeparator()}));
}

void TAdvCalculatorDropdown::CalcResult() { FEngine.Result(); }

void TAdvCalculatorDropdown::SetShowThousandSeparator(bool Value)
{
    if (Value == FShowThousandSeparator) return;
    FShowThousandSeparator = Value;
    const double v = GetFloatValue();
    SetEditType(Value ? etMoney : etFloat);
    SetFloatValue(v);
}

void TAdvCalculatorDropdown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    if (ReplayingConstruction()) return;  // taken in the constructor
    if (!FAdvButtonPanel) {
        FAdvButtonPanel = new TCustomButtonPanel(DropDownForm());
        FAdvButtonPanel->SetAdvDropDown(this);
        FAdvButtonPanel->resize(230, 150);
        FAdvButtonPanel->CreateCalculatorButtons();
    }
    SetControl(FAdvButtonPanel);
    FAdvButtonPanel->OnButtonClick = [this](TObject*, int Index) { CalcButtonClick(Index); };
}

void TAdvCalculatorDropdown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    DropDownForm()->SetCancelOnDeActivate(false);
    FAdvButtonPanel->SetButtonAppearance(FCalcButtonAppearance);
    FAdvButtonPanel->SetColor(DropDownColor());
    FAdvButtonPanel->ArrangeButtons();
    FEngine.StartEntry();
    FCalcClosed = false;
}

bool TAdvCalculatorDropdown::padShowing() const
{
    return !FCalcClosed && ExistingDropDownForm() && ExistingDropDownForm()->isVisible();
}

void TAdvCalculatorDropdown::CalcButtonClick(int Index)
{
    if (!FAdvButtonPanel || Index < 0 || Index >= FAdvButtonPanel->Buttons().Count()) return;
    BeforeCalculate();
    FEngine.KeyClick(FAdvButtonPanel->Buttons().Items(Index).Tag());
}

void TAdvCalculatorDropdown::caretAfter(int Characters)
{
    setSelection(0, 0);
    setCursorPosition(int(Prefix().length()) + Characters);
}

void TAdvCalculatorDropdown::HandleKeyPress(QChar& Key)
{
    if (!padShowing()) FEngine.ClosedKey(Key);
    const QChar dec = GetLocaleDecimalSeparator(), thou = GetLocaleThousandSeparator();
    const ushort c = Key.unicode();
    // A dropped character still reaches the base's key-press step, as #0.
    // A digit is any character the platform classes as a number ("²", "½" too).
    if (!Key.isNumber() && Key != dec && c != 8 && Key != u'-') Key = QChar();
    if ((Text() == QLatin1String("0") || FEngine.NewVal()) && Key.isNumber()) {
        SetText(QString(Key));
        Key = QChar();
        caretAfter(1);
        FEngine.SetNewVal(false);
        return;
    }
    if (Text().length() == 1 && c == 8) {
        SetText(QStringLiteral("0"));
        Key = QChar();
        caretAfter(1);
        return;
    }
    if (Key == thou || (Key == dec && Text().contains(dec))) Key = QChar();
    TAdvCustomDropDown::HandleKeyPress(Key);
    // The edit's limit: a character that would make the text longer than MaxLength is not typed.
    if (FMaxLength > 0 && !Key.isNull() && c != 8 && text().length() - selectedText().length() >= FMaxLength)
        Key = QChar();
}

void TAdvCalculatorDropdown::TypedBeforeFilter(QChar& Key)
{
    // With the pad showing its own key step calculates; Enter never gets this far.
    if (isReadOnly() || padShowing() || !FEngine.ClosedKey(Key)) return;
    // The operator is done: it is not typed into the display (a "-" too).
    Key = QChar();
    SetModified(true);
}

void TAdvCalculatorDropdown::DropDownKeyPress(QChar& Key)
{
    // The edit gets its own copy: what its filter drops is still a calculator key here.
    QChar forwarded = Key;
    TAdvCustomDropDown::DropDownKeyPress(forwarded);
    ProcessCalcKey(Key);
}

void TAdvCalculatorDropdown::ProcessCalcKey(QChar Key)
{
    BeforeCalculate();
    const TCalcRequest r = FEngine.ProcessCalcKey(Key);
    if (r.Close) DoHideDropDown(r.Cancelled);
}

void TAdvCalculatorDropdown::DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    TAdvCustomDropDown::DropDownKeyDown(Key, Shift);
    if (key == Qt::Key_Tab || key == Qt::Key_F4) {
        if (DroppedDown()) DoHideDropDown(false);
    } else if (key == Qt::Key_Backspace) {
        QString t = Text();
        t.chop(1);
        // Written as the display is (formatted, caret at the start): the Backspace character that follows
        // removes nothing.
        FDisplay.SetText(t.isEmpty() || t == QLatin1String("Error") ? QStringLiteral("0") : t);
    }
}

void TAdvCalculatorDropdown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    TAdvCustomDropDown::HandleWMKeyDown(Key, Shift);
    if (key == Qt::Key_Delete && (Text().isEmpty() || Text() == QLatin1String("Error"))) SetText(QStringLiteral("0"));
}

void TAdvCalculatorDropdown::HandleDoEnter() { HandleCMEnter(); }

void TAdvCalculatorDropdown::HandleCMEnter()
{
    if (AutoSelect() && !(QApplication::mouseButtons() & Qt::LeftButton)) SelectAll();
    TAdvCustomDropDown::HandleDoEnter();
}
