/*
 * Keeps a selected colour and the list index that goes with it, paints the colour as a swatch and
 * a text in the edit, and lets the user change it in a pop-up. Before an opening, prepareStyle
 * creates or reuses the panel of the current style, loads it with the value and remembers that
 * value for a cancel. A pick returns through the panel's callback into SetItemIndex or
 * SetSelectedColor and then closes the pop-up by DoHideDropDown. The panels belong to the pop-up
 * form, so their pointers hold until DropDownFormDestroyed clears them.
 */
#include "controls/dropdown/AdvColorPickerDropDown.h"

#include "controls/foundation/AdvObj_button.h"

#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <array>
#include <utility>

// An equal value returns early, so OnChanged is raised for real changes and not for a repeated
// assignment.
void TColorItem::SetCaption(const QString& Value)
{
    if (FCaption == Value) return;
    FCaption = Value;
    if (OnChanged) OnChanged();
}

void TColorItem::SetColor(TColor Value)
{
    if (FColor == Value) return;
    FColor = Value;
    if (OnChanged) OnChanged();
}

void TColorItem::SetHint(const QString& Value)
{
    if (FHint == Value) return;
    FHint = Value;
    if (OnChangedSilently) OnChangedSilently();
}

// Going through the setters raises OnChanged up to twice, once for the caption and once for the
// colour. FEnabled is copied directly and announces nothing.
void TColorItem::Assign(const TColorItem& Source)
{
    SetCaption(Source.FCaption);
    SetColor(Source.FColor);
    FEnabled = Source.FEnabled;
    SetHint(Source.FHint);
}

// ---- Colour texts ---------------------------------------------------------------------------------------------

namespace {
// Packs a Qt colour with red in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
TColor rgbOf(const QColor& c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// The named web colours, as #RRGGBB.
constexpr std::pair<const char*, unsigned> webColors[] = {
    {"Snow", 0xFFFAFA}, {"FloralWhite", 0xFFFAF0}, {"LavenderBlush", 0xFFF0F5}, {"OldLace", 0xFDF5E6},
    {"Ivory", 0xFFFFF0}, {"CornSilk", 0xFFF8DC}, {"Beige", 0xF5F5DC}, {"AntiqueWhite", 0xFAEBD7},
    {"Wheat", 0xF5DEB3}, {"AliceBlue", 0xF0F8FF}, {"GhostWhite", 0xF8F8FF}, {"Lavender", 0xE6E6FA},
    {"Seashell", 0xFFF5EE}, {"LightYellow", 0xFFFFE0}, {"PapayaWhip", 0xFFEFD5}, {"NavajoWhite", 0xFFDEAD},
    {"Moccasin", 0xFFE4B5}, {"Burlywood", 0xDEB887}, {"Azure", 0xF0FFFF}, {"Mintcream", 0xF5FFFA},
    {"Honeydew", 0xF0FFF0}, {"Linen", 0xFAF0E6}, {"LemonChiffon", 0xFFFACD}, {"BlanchedAlmond", 0xFFEBCD},
    {"Bisque", 0xFFE4C4}, {"PeachPuff", 0xFFDAB9}, {"Tan", 0xD2B48C}, {"Yellow", 0xFFFF00},
    {"DarkOrange", 0xFF8C00}, {"Red", 0xFF0000}, {"DarkRed", 0x8B0000}, {"Maroon", 0x800000},
    {"IndianRed", 0xCD5C5C}, {"Salmon", 0xFA8072}, {"Coral", 0xFF7F50}, {"Gold", 0xFFD700},
    {"Tomato", 0xFF6347}, {"Crimson", 0xDC143C}, {"Brown", 0xA52A2A}, {"Chocolate", 0xD2691E},
    {"SandyBrown", 0xF4A460}, {"LightSalmon", 0xFFA07A}, {"LightCoral", 0xF08080}, {"Orange", 0xFFA500},
    {"OrangeRed", 0xFF4500}, {"Firebrick", 0xB22222}, {"SaddleBrown", 0x8B4513}, {"Sienna", 0xA0522D},
    {"Peru", 0xCD853F}, {"DarkSalmon", 0xE9967A}, {"RosyBrown", 0xBC8F8F}, {"PaleGoldenrod", 0xEEE8AA},
    {"LightGoldenrodYellow", 0xFAFAD2}, {"Olive", 0x808000}, {"ForestGreen", 0x228B22}, {"GreenYellow", 0xADFF2F},
    {"Chartreuse", 0x7FFF00}, {"LightGreen", 0x90EE90}, {"Aquamarine", 0x7FFFD4}, {"SeaGreen", 0x2E8B57},
    {"Goldenrod", 0xDAA520}, {"Khaki", 0xF0E68C}, {"OliveDrab", 0x6B8E23}, {"Green", 0x008000},
    {"YellowGreen", 0x9ACD32}, {"LawnGreen", 0x7CFC00}, {"PaleGreen", 0x98FB98}, {"MediumAquamarine", 0x66CDAA},
    {"MediumSeaGreen", 0x3CB371}, {"DarkGoldenrod", 0xB8860B}, {"DarkKhaki", 0xBDB76B},
    {"DarkOliveGreen", 0x556B2F}, {"DarkGreen", 0x006400}, {"LimeGreen", 0x32CD32}, {"Lime", 0x00FF00},
    {"SpringGreen", 0x00FF7F}, {"MediumSpringGreen", 0x00FA9A}, {"DarkSeaGreen", 0x8FBC8F},
    {"LightSeaGreen", 0x20B2AA}, {"PaleTurquoise", 0xAFEEEE}, {"LightCyan", 0xE0FFFF}, {"LightBlue", 0xADD8E6},
    {"LightSkyBlue", 0x87CEFA}, {"CornFlowerBlue", 0x6495ED}, {"DarkBlue", 0x00008B}, {"Indigo", 0x4B0082},
    {"MediumTurquoise", 0x48D1CC}, {"Turquoise", 0x40E0D0}, {"Cyan", 0x00FFFF}, {"Aqua", 0x00FFFF},
    {"PowderBlue", 0xB0E0E6}, {"SkyBlue", 0x87CEEB}, {"RoyalBlue", 0x4169E1}, {"MediumBlue", 0x0000CD},
    {"MidnightBlue", 0x191970}, {"DarkTurquoise", 0x00CED1}, {"CadetBlue", 0x5F9EA0}, {"DarkCyan", 0x008B8B},
    {"Teal", 0x008080}, {"DeepSkyBlue", 0x00BFFF}, {"DodgerBlue", 0x1E90FF}, {"Blue", 0x0000FF},
    {"Navy", 0x000080}, {"DarkViolet", 0x9400D3}, {"DarkOrchid", 0x9932CC}, {"Magenta", 0xFF00FF},
    {"Fuchsia", 0xFF00FF}, {"DarkMagenta", 0x8B008B}, {"MediumVioletRed", 0xC71585}, {"PaleVioletRed", 0xDB7093},
    {"BlueViolet", 0x8A2BE2}, {"MediumOrchid", 0xBA55D3}, {"MediumPurple", 0x9370DB}, {"Purple", 0x800080},
    {"DeepPink", 0xFF1493}, {"LightPink", 0xFFB6C1}, {"Violet", 0xEE82EE}, {"Orchid", 0xDA70D6},
    {"Plum", 0xDDA0DD}, {"Thistle", 0xD8BFD8}, {"HotPink", 0xFF69B4}, {"Pink", 0xFFC0CB},
    {"LightSteelBlue", 0xB0C4DE}, {"MediumSlateBlue", 0x7B68EE}, {"LightSlateGray", 0x778899}, {"White", 0xFFFFFF},
    {"LightGray", 0xD3D3D3}, {"Gainsboro", 0xDCDCDC}, {"WhiteSmoke", 0xF5F5F5}, {"MistyRose", 0xFFE4E1},
    {"DarkGray", 0xA9A9A9}, {"Silver", 0xC0C0C0}, {"Gray", 0x808080}, {"DimGray", 0x696969},
    {"SlateGray", 0x708090}, {"DarkSlateGray", 0x2F4F4F}, {"DarkSlateBlue", 0x483D8B}, {"SlateBlue", 0x6A5ACD},
    {"SteelBlue", 0x4682B4}, {"Black", 0x000000},
};

// Pads to two digits, so 10 gives "0A" and the joined channels keep their places. The callers pass
// one channel, 0 to 255.
QString hex2(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }
}  // namespace

// Searches the table from the top, so of two names with the same value the earlier one is
// returned: 0xFFFF00 gives "clWebCyan" and not "clWebAqua".
QString WebColorName(TColor Rgb)
{
    // The table is written red first while a TColor has red in the low byte, so the outer bytes
    // change places: 0x0000FF becomes 0xFF0000, which is found as "Red". A byte above the three
    // channels is dropped.
    const unsigned rrggbb = ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF);
    for (const auto& [name, value] : webColors)
        if (value == rrggbb) return QStringLiteral("clWeb") + QString::fromLatin1(name);
    return {};
}

// ---- The control --------------------------------------------------------------------------------------------

TAdvColorPickerDropDown::TAdvColorPickerDropDown(QWidget* AOwner) : TAdvPickerDropDown(AOwner)
{
    setCursor(Qt::ArrowCursor);
    SetEditorEnabled(false);
    SetDropDownHeight(200);
    DropDownHeader().SetVisible(false);
    DropDownFooter().SetVisible(false);
    SetComponentStyle(GetComponentStyle());
    DropDownForm();
}

// Appends without clearing, so a second call leaves the colours in the list twice. The values have
// blue in the high byte: Maroon is 0x000080, which is red 128.
void TAdvColorPickerDropDown::AddDefaultColors()
{
    static const std::array<std::pair<const char*, TColor>, 16> basic{{
        {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},
        {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
    }};
    for (const auto& [name, color] : basic) {
        TColorItem& item = FColors.Add();
        item.SetCaption(QString::fromLatin1(name));
        item.SetColor(color);
    }
}

// Moves the list index and lets the colour follow it. A negative index finds no item and leaves
// FSelectedColor as it is, which is how a colour outside the list can stay selected with index -1.
void TAdvColorPickerDropDown::SetItemIndex(int Value)
{
    if (Value >= FColors.Count()) return;
    FItemIndex = Value;
    if (const TColorItem* item = FColors.GetItem(FItemIndex)) FSelectedColor = item->Color();
    update();
    if (OnSelect) OnSelect(this);
}

// Stores the colour first and then looks for its index. OnSelect is raised through SetItemIndex,
// so a handler already sees both new values; a colour equal to the current one returns before that
// and raises nothing.
void TAdvColorPickerDropDown::SetSelectedColor(TColor Value)
{
    if (Value == FSelectedColor) return;
    FSelectedColor = Value;
    int found = -1;
    for (int i = 0; i < FColors.Count() && found < 0; ++i)
        if (FColors.GetItem(i)->Color() == Value) found = i;
    // With no match this passes -1, which keeps the colour stored above. With a match, the item's
    // colour is the same value again.
    SetItemIndex(found);
    update();
}

void TAdvColorPickerDropDown::SetShowText(bool Value)
{
    if (FShowText == Value) return;
    FShowText = Value;
    update();
}

// In the list style the selected item's caption wins over FColorValueText. For the other styles,
// or with no item selected, the colour itself is written out in the chosen format.
QString TAdvColorPickerDropDown::GetSelectedColorText() const
{
    if (FColorSelectionStyle == csList)
        if (const TColorItem* item = FColors.GetItem(FItemIndex)) return item->Caption();
    // The channels are taken from the resolved RGB value, since FSelectedColor may be a symbolic
    // colour whose bytes are not channels.
    const TColor rgb = platform::ColorToRGB(FSelectedColor);
    const int r = int(rgb & 0xFF), g = int((rgb >> 8) & 0xFF), b = int((rgb >> 16) & 0xFF);
    switch (FColorValueText) {
    case cvtNone: return {};
    // Writes the stored value, blue first, unlike cvtHTML: pure red is "0000FF" here and "#FF0000"
    // there.
    case cvtHex: return QStringLiteral("%1").arg(FSelectedColor, 6, 16, QLatin1Char('0')).toUpper();
    case cvtWebName: {
        const QString name = WebColorName(rgb);
        // A colour without a web name falls back to the HTML form: 0x010203 has red 3, green 2 and
        // blue 1 and gives "#030201".
        return name.isEmpty() ? QLatin1Char('#') + hex2(r) + hex2(g) + hex2(b) : name;
    }
    case cvtRGB: return QStringLiteral("Red:%1,Green:%2,Blue:%3").arg(r).arg(g).arg(b);
    case cvtHTML: return QLatin1Char('#') + hex2(r) + hex2(g) + hex2(b);
    }
    return {};
}

// ---- Panels ---------------------------------------------------------------------------------------------------

void TAdvColorPickerDropDown::preparePanel(TAdvCustomColorSelectorPanel* Panel)
{
    // The panel's own background follows the drop-down's colour, and SetControl makes the panel
    // the content that fitForm later measures through Control().
    Panel->move(0, 0);
    Panel->SetColor(DropDownColor());
    SetControl(Panel);
}

// createSelector has to come first, because the lines after it use FItemSelector without a null
// test.
void TAdvColorPickerDropDown::PrepareItemSelector()
{
    createSelector();
    FItemSelector->SetSelectorType(stColor);
    FItemSelector->setGeometry(0, 0, FItemSelector->width(), 150);
    FItemSelector->UpdateSelectorPanel();
}

// The default boxes are added on creation alone, so boxes changed through ColorSelector() survive
// later openings. ArrangeItems then runs on each call, because it sets the panel's size, and it
// also drops the hot box.
void TAdvColorPickerDropDown::PrepareColorSelector()
{
    if (!FColorSelector) {
        FColorSelector = new TCustomColorSelector(DropDownForm());
        FColorSelector->AddDefaultBoxes();
    }
    preparePanel(FColorSelector);
    FColorSelector->ArrangeItems();
}

// The form is the panel's parent and owns it. A later call reuses the same panel until the form
// goes.
void TAdvColorPickerDropDown::PrepareCubePanel()
{
    if (!FColorCubePanel) FColorCubePanel = new TAdvColorCubePanel(DropDownForm());
    preparePanel(FColorCubePanel);
}

void TAdvColorPickerDropDown::PrepareSpectrumPanel()
{
    if (!FSpectrumPanel) FSpectrumPanel = new TAdvColorSpectrumPanel(DropDownForm());
    preparePanel(FSpectrumPanel);
}

// The base step comes first, as the panels prepared below are made as children of the form. Here
// the panel is just created and attached; its value and callbacks come from prepareStyle.
void TAdvColorPickerDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    switch (FColorSelectionStyle) {
    case csList: PrepareItemSelector(); break;
    case csDiscrete: PrepareColorSelector(); break;
    case csColorCube: PrepareCubePanel(); break;
    case csSpectrum: PrepareSpectrumPanel(); break;
    }
}

// Refills the list selector from FColors; before a selector exists there is nothing to do. The
// first callback copies caption, colour and hint into the selector's own items, the second
// receives the user's pick.
void TAdvColorPickerDropDown::UpdateItemSelector()
{
    if (!FItemSelector) return;
    FItemSelector->SetColorBoxHeight(FColorBoxHeight);
    FItemSelector->SetColorBoxWidth(FColorBoxWidth);
    fillList(FColumns, FLayout, FItemIndex, [this](TSelectorItems& Items) {
        for (int i = 0; i < FColors.Count(); ++i) {
            const TColorItem* c = FColors.GetItem(i);
            TSelectorItem& s = Items.Add();
            s.SetCaption(c->Caption());
            s.SetColor(c->Color());
            s.SetHint(c->Hint());
        }
    }, [this] { SelectorItemSelect(); });
    FItemSelector->SetShowHint(ShowHint());
}

// Loads the current style's panel from the value and connects its callbacks. It runs before an
// opening and on a change of style with an existing form, so handlers and sizes changed in between
// take effect here.
void TAdvColorPickerDropDown::prepareStyle()
{
    auto showOnly = [this](QWidget* Keep) {
        // Panels of styles not used so far are still null and are skipped. Hiding the rest matters
        // because they are all children of the same form at position 0, 0.
        for (QWidget* w : std::initializer_list<QWidget*>{FItemSelector, FColorCubePanel, FSpectrumPanel, FColorSelector})
            if (w && w != Keep) w->hide();
        if (Keep) Keep->show();
    };
    switch (FColorSelectionStyle) {
    case csList:
        PrepareItemSelector();
        showOnly(FItemSelector);
        UpdateItemSelector();
        // The event is forwarded only while a handler is set; resetting it otherwise gives the
        // selector its own drawing back after a handler was removed.
        if (OnDrawColor)
            FItemSelector->OnDrawItem = [this](TObject*, TCanvas& Canvas, const TRect& R, int Index) {
                OnDrawColor(this, Canvas, R, Index);
            };
        else
            FItemSelector->OnDrawItem = nullptr;
        // The list's cancel value; the panel styles restore no index.
        FOldItemIndex = FItemIndex;
        break;
    case csDiscrete:
        PrepareColorSelector();
        showOnly(FColorSelector);
        // Detached while it takes the value, so that taking it is no pick.
        FColorSelector->OnItemSelect = nullptr;
        FColorSelector->SetSelectedColor(FSelectedColor);
        FColorSelector->ArrangeItems();
        FColorSelector->OnItemSelect = [this](TObject*) { ColorSelectorSelect(); };
        FColorSelector->SetItemColorStyle(SelectionColorStyle());
        break;
    case csColorCube:
        PrepareCubePanel();
        showOnly(FColorCubePanel);
        FColorCubePanel->SetSelectedColor(FSelectedColor);
        // The cells are laid out again and the hot cell of the last opening is dropped before the
        // panel is shown.
        FColorCubePanel->InitializeCells();
        FColorCubePanel->PreparePanel();
        FColorCubePanel->OnSelect = [this](TObject*) { PanelSelect(FColorCubePanel->SelectedColor()); };
        break;
    case csSpectrum:
        PrepareSpectrumPanel();
        showOnly(FSpectrumPanel);
        FSpectrumPanel->SetSelectedColor(FSelectedColor);
        FSpectrumPanel->PreparePanel();
        FSpectrumPanel->OnSelect = [this](TObject*) { PanelSelect(FSpectrumPanel->SelectedColor()); };
        break;
    }
    // This is the colour DoHideDropDown gives back on a cancel, so it has to be taken before the
    // user can move the selection.
    FOldSelectedColor = FSelectedColor;
}

void TAdvColorPickerDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    prepareStyle();
}

// Without a form the style is just stored for later. With one, the new panel must be prepared
// before UpdateDropDownSize, since fitForm reads that panel's size.
void TAdvColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle Value)
{
    if (FColorSelectionStyle == Value) return;
    FColorSelectionStyle = Value;
    if (!ExistingDropDownForm()) return;
    prepareStyle();
    UpdateDropDownSize();
    ExistingDropDownForm()->LayoutContent();
    ExistingDropDownForm()->update();
}

// Sizes the form as content plus border on both sides, plus header and footer where visible. A
// cube panel of 182 by 160 with a border of 1 and neither of them gives 184 by 162.
void TAdvColorPickerDropDown::fitForm()
{
    TDropDownForm* form = ExistingDropDownForm();
    if (!form) return;
    QWidget* c = Control();
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // the form around it is not yet shown, and the size is needed before that.
    const bool shown = c && !c->isHidden();
    const int bw = DropDownBorderWidth();
    int w = shown ? c->width() + 2 * bw : width();
    int h = 2 * bw;
    if (DropDownHeader().Visible()) h += DropDownHeader().Height();
    if (DropDownFooter().Visible()) h += DropDownFooter().Height();
    if (shown) h += c->height();
    // A panel of absurd box sizes is no reason for a window beyond the screen, whose picture alone would
    // take gigabytes.
    if (const QScreen* sc = screen()) {
        const QRect area = sc->availableGeometry();
        w = std::min(w, area.width());
        h = std::min(h, area.height());
    }
    form->resize(w, h);
}

void TAdvColorPickerDropDown::UpdateDropDownSize()
{
    if (panelStyle()) fitForm();
    else listDropDownSize();
}

// The base step runs first so that its own choice of sizing is overridden afterwards and not the
// other way round.
void TAdvColorPickerDropDown::PlaceDropDownControl()
{
    TAdvCustomDropDown::PlaceDropDownControl();
    // Only the list can be sized by the user.
    if (panelStyle() && ExistingDropDownForm()) ExistingDropDownForm()->SetSizeable(false);
}

// ---- Picks and closing ------------------------------------------------------------------------------------------

void TAdvColorPickerDropDown::SelectorItemSelect()
{
    // The list's index matches FColors, because UpdateItemSelector adds the items in the same
    // order.
    SetItemIndex(FItemSelector->ItemIndex());
    // A selection arriving while FInternalCall is set is a step and not a pick, and leaves the
    // pop-up open.
    if (!FInternalCall) DoHideDropDown(false);
}

void TAdvColorPickerDropDown::ColorSelectorSelect()
{
    SetSelectedColor(FColorSelector->SelectedColor());
    // A palette colour has no list index, even if FColors holds the same colour. The call leaves
    // the colour alone and raises OnSelect also when the picked colour was already selected.
    SetItemIndex(-1);
    if (!FInternalCall) DoHideDropDown(false);
}

// Closes without testing FInternalCall, since the cube and the spectrum raise their OnSelect from
// a mouse press and have no key or wheel steps here.
void TAdvColorPickerDropDown::PanelSelect(TColor Picked)
{
    SetSelectedColor(Picked);
    SetItemIndex(-1);
    DoHideDropDown(false);
}

void TAdvColorPickerDropDown::DoHideDropDown(bool Cancelled)
{
    // Read before the base call, which closes the pop-up; afterwards the answer would be lost.
    const bool wasOpen = ExistingDropDownForm() && ExistingDropDownForm()->isVisible();
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
    if (!Cancelled) return;
    // Also with the pop-up closed (Escape on the edit): the list and the palette go back to the last opening.
    if (FColorSelectionStyle == csList && FItemSelector) SetItemIndex(FOldItemIndex);
    // If a box has the old colour, the palette reports it through ColorSelectorSelect, which puts
    // the value back; running it internally keeps that from closing again in the middle of this
    // close. If no box has it, the palette reports nothing and the last step below restores the
    // colour.
    if (FColorSelectionStyle == csDiscrete && FColorSelector)
        internally([&] { FColorSelector->SetSelectedColor(FOldSelectedColor); });
    // Keys moved the selection while the pop-up was open: a cancel gives back the colour it opened with,
    // also where no list item or box has that colour.
    if (wasOpen && FSelectedColor != FOldSelectedColor) {
        // Assigned directly, because SetSelectedColor would search the list again and raise
        // OnSelect for a cancel.
        FSelectedColor = FOldSelectedColor;
        update();
    }
}

// Nothing is deleted here. The null pointers make the Prepare methods create new panels when the
// next form is made.
void TAdvColorPickerDropDown::DropDownFormDestroyed()
{
    // The panels were children of the form.
    FItemSelector = nullptr;
    FColorCubePanel = nullptr;
    FSpectrumPanel = nullptr;
    FColorSelector = nullptr;
}

// ---- Keys and wheel ---------------------------------------------------------------------------------------------

void TAdvColorPickerDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Enter takes the hot item or box before the base handling, so that a grid's editor, which commits on
    // Enter in the key-down step, commits the colour taken.
    const int key = Key;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    bool used = false;
    if (FColorSelectionStyle == csList) {
        used = enterOnHotItem(Key);
    } else if (FColorSelectionStyle == csDiscrete && FColorSelector && isEnabled() && DroppedDown() && enter &&
               FColorSelector->ItemHot() >= 0) {
        // This runs outside internally, so ColorSelectorSelect treats it as a pick: it stores the
        // colour and closes the pop-up before the base sees the key.
        FColorSelector->SetItemIndex(FColorSelector->ItemHot());
        used = true;
    }
    QPointer<TAdvColorPickerDropDown> self(this);
    TAdvPickerDropDown::HandleWMKeyDown(Key, Shift);
    // A key whose key-down step freed the control moves nothing more.
    if (!self) return;
    if (FColorSelectionStyle == csList) {
        if (FItemSelector) listKeysAfterBase(key, Shift, used, FColumns, OnSelect);
        return;
    }
    // From here on only the palette takes keys; the cube and the spectrum leave them to the base,
    // as does a key pressed with Alt.
    if (FColorSelectionStyle != csDiscrete || !FColorSelector || !isEnabled() || (Shift & Qt::AltModifier)) return;
    // Run internally, so that an arrow key changes the colour at once while the pop-up stays open.
    internally([&] { FColorSelector->HandleKey(key, EditorEnabled(), DroppedDown()); });
    // Enter with no hot box to take confirms the current colour; used prevents a second
    // announcement for a box taken above.
    if (enter && !used && OnSelect) OnSelect(this);
}

// Calls TAdvCustomDropDown by name, so a step of the direct base TAdvPickerDropDown is passed over
// for this control.
void TAdvColorPickerDropDown::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TAdvCustomDropDown::HandleKeyDown(Key, Shift);
}

void TAdvColorPickerDropDown::wheelStep(bool Down)
{
    if (FColorSelectionStyle == csList) {
        listWheelStep(Down);
    } else if (FColorSelectionStyle == csDiscrete && FColorSelector && isEnabled() && !isReadOnly()) {
        // While open, the wheel moves the hot mark and leaves the value alone; closed, it changes
        // the selected box and with it the value.
        if (DroppedDown()) Down ? FColorSelector->HotNext() : FColorSelector->HotPrevious();
        else internally([&] { Down ? FColorSelector->SelectNext() : FColorSelector->SelectPrevious(); });
    }
}

void TAdvColorPickerDropDown::WheelStepDown()
{
    TAdvCustomDropDown::WheelStepDown();
    wheelStep(true);
}

void TAdvColorPickerDropDown::WheelStepUp()
{
    TAdvCustomDropDown::WheelStepUp();
    wheelStep(false);
}

// ---- Painting ---------------------------------------------------------------------------------------------------

void TAdvColorPickerDropDown::PaintValue(TCanvas& Canvas)
{
    TAdvCustomDropDown::PaintValue(Canvas);
    PaintSelectedColor(Canvas);
}

void TAdvColorPickerDropDown::PaintSelectedColor(TCanvas& Canvas)
{
    // Leaves one pixel at the edges and the button free: a control 120 by 22 with a button of 18
    // gives 1, 1, 100, 20. A handler of OnDrawSelectedColor gets this area and replaces swatch and
    // text.
    const TRect R{1, 1, width() - 2 - DropDownButtonWidth(), height() - 2};
    if (OnDrawSelectedColor) {
        OnDrawSelectedColor(this, Canvas, R);
        return;
    }
    // With no colour there is neither swatch nor text.
    if (FSelectedColor == clNone) return;
    // The swatch keeps its size, centred on the edit also when taller; a size far beyond any edit is cut
    // short, so that the sums below stay in range.
    constexpr int far = 1 << 24;
    const int bw = std::clamp(FColorBoxWidth, -far, far);
    const int bh = std::clamp(FColorBoxHeight, -far, far);
    // A height of 22 and a box of 14 give (22 - 14) / 2 + 1 = 5, so the swatch runs from 5 to 19.
    const int top = (height() - bh) / 2 + R.Top;
    const TRect S{R.Left + 4, top, R.Left + 4 + bw, top + bh};
    Canvas.Pen().SetColor(clBlack);
    Canvas.Pen().SetWidth(1);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(FSelectedColor);
    Canvas.Rectangle(S);
    if (!FShowText) return;
    const bool focused = hasFocus();
    // The control's font whole: family, size, styles and its text colour.
    TFont f = canvasFontOf(font());
    f.SetColor(rgbOf(palette().color(QPalette::Text)));
    // Without an editor the focus is shown by highlighting the text, so its colour has to suit the
    // highlight brush set below.
    if (!EditorEnabled() && focused) f.SetColor(clHighlightText);
    Canvas.SetFont(f);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(focused ? clHighlight : rgbOf(palette().color(QPalette::Base)));
    TRect t{S.Right + 4, R.Top, R.Right, R.Bottom};
    // DT_NOPREFIX keeps an ampersand in a caption as a character, and text too long for the area
    // ends in an ellipsis.
    Canvas.DrawText(GetSelectedColorText(), t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}
