/*
 * Gives Qt's edit, button, combo, list and group box widgets the event and selection behaviour of
 * the class library's controls. Qt signals and overridden event methods lead to the On...
 * handlers, which run inside platform::Guarded. The combo and list boxes raise a quiet flag while
 * their contents or index are set from code, so that only other changes reach the handlers. A list
 * box also combines Qt's current row with a deselected mark and a pending click to decide what is
 * chosen and when OnClick runs.
 */
#include "platform/EditCtrls.h"

#include "platform/EventGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>

TEdit::TEdit(QWidget* parent) : TControlT<QLineEdit>(parent)
{
    setMaxLength(MaxTextLength);
    // textChanged also fires for changes made from code, so a SetText that alters the text runs
    // OnChange.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) {
        if (OnChange) platform::Guarded([this] { OnChange(this); });
    });
}

void TEdit::SetText(const QString& t) { setText(t); }

// Visibility is tested relative to the window, so the answer can be true before the window itself
// is shown; a hidden parent in between makes it false.
bool TEdit::CanFocus() const
{
    const QWidget* top = window();
    return isEnabled() && isVisibleTo(const_cast<QWidget*>(top)) && focusPolicy() != Qt::NoFocus;
}

// Offers a typed character to OnKeyPress, which may keep, replace or clear it. Keys that yield no
// text or several characters, such as the arrows, go straight to Qt.
void TEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    if (!OnKeyPress || typed.size() != 1) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar key = typed.at(0);
    // A key whose handler raised is not typed, as one the handler swallowed.
    if (!platform::Guarded([&] { OnKeyPress(this, key); })) key = QChar();
    if (key.isNull()) {
        // Accepted although nothing is typed, so that the key does not travel on to the parent
        // widget.
        e->accept();
        return;
    }
    if (key == typed.at(0)) {
        // The unchanged character goes on in its original event, which still carries the key code
        // that editing keys and shortcuts need.
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The handler asked for another character.
    QKeyEvent replaced(e->type(), 0, e->modifiers(), QString(key));
    QLineEdit::keyPressEvent(&replaced);
    // Qt looks at the original event to decide whether the parent gets the key, so the result is
    // copied back.
    e->setAccepted(replaced.isAccepted());
}

// Selects the whole text when focus comes by keyboard or from SetFocus, which uses
// OtherFocusReason; a mouse click keeps the caret where it was placed.
void TEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: selectAll(); break;
    default: break;
    }
}

TCheckBox::TCheckBox(QWidget* parent) : TControlT<QCheckBox>(parent)
{
    // toggled reports changes of state from any source, so checking the box from code runs OnClick
    // too.
    connect(this, &QCheckBox::toggled, this, [this](bool) {
        if (OnClick) platform::Guarded([this] { OnClick(this); });
    });
}

TRadioButton::TRadioButton(QWidget* parent) : TControlT<QRadioButton>(parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // When one button of a group replaces another, both emit toggled; only the one switched on
        // reports a click.
        if (on && OnClick) platform::Guarded([this] { OnClick(this); });
    });
}

TComboBox::TComboBox(QWidget* parent) : TControlT<QComboBox>(parent)
{
    setEditable(true);
    // Text typed into the edit field and confirmed with Enter is not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!quiet_ && OnChange) platform::Guarded([this] { OnChange(this); });
    });
}

void TComboBox::SetStyle(TComboBoxStyle s)
{
    style_ = s;
    setEditable(s == csDropDown);
}

QStringList TComboBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out.append(itemText(i));
    return out;
}

void TComboBox::SetItems(const QStringList& items)
{
    quiet_ = true;
    clear();
    addItems(items);
    // Qt selects the first entry when an empty combo box is filled; this undoes it while the
    // change is still silent.
    setCurrentIndex(-1);
    quiet_ = false;
}

void TComboBox::SetItemIndex(int i)
{
    quiet_ = true;
    // An index outside the list clears the choice.
    setCurrentIndex(i >= 0 && i < count() ? i : -1);
    quiet_ = false;
}

namespace {
// Qt makes the first line current when a list box without a current line takes the focus (by Tab, for one),
// and that would read as a selection the user never made. Marking the empty current line as set keeps it.
class KeepNoCurrentOnFocus : public QObject {
public:
    explicit KeepNoCurrentOnFocus(TListBox* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // SetItemIndex is silent, so no OnClick results; returning false below lets the box still
        // handle the focus event.
        if (o == box_ && e->type() == QEvent::FocusIn && box_->currentRow() < 0) box_->SetItemIndex(-1);
        return false;
    }

private:
    TListBox* box_;
};
}  // namespace

namespace {
constexpr char kDeselected[] = "deselectedCurrent";
}  // namespace

TListBox::TListBox(QWidget* parent) : TControlT<QListWidget>(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    installEventFilter(new KeepNoCurrentOnFocus(this));
    // Whether the current entry was deselected (Ctrl+click): it is then no choice. Kept as a property of the
    // widget, set when the selection changes; a press makes its entry current before it selects it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = currentRow();
        setProperty(kDeselected, row >= 0 && !item(row)->isSelected());
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        // Cleared even for silent changes, since a new current row starts out as a choice; the
        // selection change that follows sets the mark again if needed.
        setProperty(kDeselected, false);
        if (quiet_) return;
        // The row change reports this click already. Clicking row 3 while row 1 is current runs
        // OnClick on the press and not on the release; clicking row 3 again changes no row, so the
        // release runs it.
        clickPending_ = false;
        if (OnClick) platform::Guarded([this] { OnClick(this); });
    });
}

void TListBox::mousePressEvent(QMouseEvent* e)
{
    // Must be set before the base class handles the press, because a row change in there clears
    // it.
    clickPending_ = e->button() == Qt::LeftButton;
    // A press beside the entries keeps the selection, as the window system's list box does.
    if (!indexAt(e->position().toPoint()).isValid()) {
        e->accept();
        return;
    }
    QListWidget::mousePressEvent(e);
}

void TListBox::mouseReleaseEvent(QMouseEvent* e)
{
    QListWidget::mouseReleaseEvent(e);
    // A release outside the viewport is no click. One beside the entries is, with the selection
    // unchanged.
    if (e->button() == Qt::LeftButton && clickPending_ && viewport()->rect().contains(e->position().toPoint())) {
        clickPending_ = false;
        if (OnClick) platform::Guarded([this] { OnClick(this); });
    }
}

namespace {
// Draws an item's text with the list box's tab stops; the rest of the item as the style draws it.
class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(TListBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        // Measured while opt still holds the text, because the style's layout depends on it; the
        // margin matches the one Qt's common style leaves around item text.
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(margin, 0, -margin, 0);
        const QString text = opt.text;
        // With the text emptied the style paints only background, icon and check mark, so the text
        // is not drawn twice.
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        QTextOption o(Qt::AlignLeft | Qt::AlignVCenter);
        o.setWrapMode(QTextOption::NoWrap);
        o.setTabStopDistance(box_->TabStopPixels());
        const QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        // The view uses the same painter for the following items, so font and pen must be
        // restored.
        p->save();
        p->setFont(opt.font);
        p->setPen(opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(QRectF(textRect), text, o);
        p->restore();
    }

private:
    TListBox* box_;
};
}  // namespace

void TListBox::SetTabWidth(int Value)
{
    tabWidth_ = std::max(0, Value);
    // The delegate is installed once and stays when the width returns to 0; it asks for
    // TabStopPixels at each paint, so later widths and fonts take effect.
    if (tabWidth_ > 0 && !dynamic_cast<TabStopDelegate*>(itemDelegate())) setItemDelegate(new TabStopDelegate(this));
    viewport()->update();
}

int TListBox::TabStopPixels() const
{
    if (tabWidth_ <= 0) return 0;
    // The average character width as the window system takes it: the alphabet's width over 52, rounded.
    const int alphabet = QFontMetrics(font()).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // An alphabet of 338 pixels gives 13, then 14 / 2 = 7, which is 6.5 rounded up. The tab width
    // counts quarters of that average, so 16 gives 16 * 7 / 4 = 28 pixels.
    const int average = (alphabet / 26 + 1) / 2;
    return tabWidth_ * average / 4;
}

QStringList TListBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out.append(item(i)->text());
    return out;
}

void TListBox::SetItems(const QStringList& items)
{
    quiet_ = true;
    clear();
    addItems(items);
    setCurrentIndex(QModelIndex());
    quiet_ = false;
}

// Qt keeps a row current after Ctrl+click has deselected it; such a row counts as no choice and
// gives -1.
int TListBox::ItemIndex() const
{
    const int row = currentRow();
    return row >= 0 && !property(kDeselected).toBool() ? row : -1;
}

void TListBox::SetItemIndex(int i)
{
    quiet_ = true;
    if (i >= 0 && i < count()) {
        setCurrentRow(i);
    } else {
        // Through the view, so that a later focus does not make the first line current.
        setCurrentIndex(QModelIndex());
        clearSelection();
    }
    quiet_ = false;
}

TCheckListBox::TCheckListBox(QWidget* parent) : TListBox(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        // itemChanged fires for any change to an item, flags and check state included, so the
        // setters below mute it. They need their own flag, as TListBox::SetItems resets quiet_
        // before the check boxes are set up.
        if (quietChecks_) return;
        if (OnClickCheck) platform::Guarded([this] { OnClickCheck(this); });
    });
}

void TCheckListBox::SetItems(const QStringList& items)
{
    quietChecks_ = true;
    TListBox::SetItems(items);
    for (int i = 0; i < count(); ++i) {
        item(i)->setFlags(item(i)->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so the flag alone would
        // show none.
        item(i)->setCheckState(Qt::Unchecked);
    }
    quietChecks_ = false;
}

bool TCheckListBox::Checked(int i) const
{
    return i >= 0 && i < count() && item(i)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int i, bool Value)
{
    if (i < 0 || i >= count()) return;
    quietChecks_ = true;
    item(i)->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
    quietChecks_ = false;
}

TGroupBox::TGroupBox(QWidget* parent) : TControlT<QGroupBox>(parent) {}

void TGroupBox::SetCaption(const QString& c)
{
    setTitle(c);
    update();
}

// Draws the whole box itself, without the base class: an etched frame whose top edge runs through
// the middle of the caption.
void TGroupBox::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        QPainter p(this);
        const QFontMetrics fm(font());
        const QString caption = title();
        const int top = caption.isEmpty() ? 0 : fm.height() / 2;
        const QRect frame = rect().adjusted(0, top, -1, -1);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Light));
        // The light rectangle lies one pixel right of and below the dark one: in a box 100 pixels
        // wide, dark spans 0 to 98 and light 1 to 99.
        p.drawRect(frame.adjusted(1, 1, 0, 0));
        if (caption.isEmpty()) return;
        const QRect text(8, 0, fm.horizontalAdvance(caption), fm.height());
        // Clears the frame lines behind the caption, so it must come after the frame and before
        // the text.
        p.fillRect(text, palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    });
}
