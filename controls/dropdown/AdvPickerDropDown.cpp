#include "controls/dropdown/AdvPickerDropDown.h"

TAdvPickerDropDown::TAdvPickerDropDown(QWidget* AOwner)
    : TAdvCustomDropDown(AOwner), FItemAppearance(std::make_unique<TItemAppearance>()), FKeyTimer(this)
{
    SetDropDownColor(0xFFFFFF);
    SetDropDownEnabled(true);
    FKeyTimer.SetEnabled(false);
    FKeyTimer.SetInterval(500);
    FKeyTimer.OnTimer = [this](TObject*) {
        FKeyTimer.SetEnabled(false);
        FCurSearch.clear();
    };
}

TAdvPickerDropDown::~TAdvPickerDropDown() { FKeyTimer.SetEnabled(false); }

void TAdvPickerDropDown::SelectFirst()
{
    if (ItemCount() > 0) SetItemIndex(0);
}

void TAdvPickerDropDown::SelectLast()
{
    if (ItemCount() > 0) SetItemIndex(ItemCount() - 1);
}

void TAdvPickerDropDown::SelectNext()
{
    if (ItemCount() == 0) return;
    if (ItemIndex() < 0) SetItemIndex(0);
    else if (ItemIndex() + 1 < ItemCount()) SetItemIndex(ItemIndex() + 1);
}

void TAdvPickerDropDown::SelectPrevious()
{
    if (ItemCount() == 0) return;
    if (ItemIndex() < 0) SetItemIndex(0);
    else if (ItemIndex() - 1 >= 0) SetItemIndex(ItemIndex() - 1);
}

void TAdvPickerDropDown::SetComponentStyle(TQeltStyle AStyle)
{
    TAdvCustomDropDown::SetComponentStyle(AStyle);
    if (FItemAppearance) SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TAdvPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    TAdvCustomDropDown::SetSelectionColorStyle(Value);
    if (FItemSelector) FItemSelector->ItemAppearance().SetColorStyle(Value);
}

void TAdvPickerDropDown::createSelector()
{
    if (!FItemSelector) {
        FItemSelector = new TAdvCustomItemSelector(DropDownForm());
        FItemSelector->SetSelectorType(stImage);
        FItemSelector->setGeometry(0, 0, std::max(width(), 50), 150);
    }
    FItemSelector->SetColor(DropDownColor());
    FItemSelector->UpdateSelectorPanel();
    SetControl(FItemSelector);
}

void TAdvPickerDropDown::selectInList(int Target)
{
    if (!FItemSelector || Target < 0 || Target >= FItemSelector->Items().Count()) return;
    internally([&] {
        FItemSelector->SetItemIndex(Target);
        FItemSelector->ScrollItemInView(Target);
    });
}

void TAdvPickerDropDown::typeAhead(int Key, Qt::KeyboardModifiers Shift)
{
    if ((Shift & Qt::ControlModifier) || !FItemSelector || Key <= 0 || Key >= 0x10000) return;
    FCurSearch += QChar(Key);
    internally([&] { FItemSelector->LookupItem(FCurSearch); });
    if (!FKeyTimer.Enabled()) FKeyTimer.SetEnabled(true);
}
