/*
 * The page control keeps all sheets in sheets_, while the tab widget holds only those with a
 * visible tab, so page and tab numbers can differ. Sheets join and leave through attach and
 * detach, and quiet_ silences OnChange while the code itself changes tabs.
 */
#include "platform/ComCtrls.h"

#include "platform/EventGuard.h"

TTabSheet::TTabSheet(TPageControl* pageControl) : TControlT<QWidget>(nullptr)
{
    if (pageControl) SetPageControl(pageControl);
}

TTabSheet::~TTabSheet()
{
    if (pageControl_) pageControl_->detach(this);
}

void TTabSheet::SetPageControl(TPageControl* pc)
{
    if (pc == pageControl_) return;
    if (pageControl_) pageControl_->detach(this);
    pageControl_ = pc;
    if (pc) pc->attach(this);
}

void TTabSheet::SetCaption(const QString& c)
{
    caption_ = c;
    if (pageControl_) {
        // This is the tab number, -1 while the tab is hidden; rebuildTabs then applies caption_
        // when the tab returns.
        const int i = pageControl_->indexOf(this);
        if (i >= 0) pageControl_->setTabText(i, c);
    }
}

void TTabSheet::SetTabVisible(bool v)
{
    if (v == tabVisible_) return;
    tabVisible_ = v;
    if (pageControl_) pageControl_->rebuildTabs();
}

int TTabSheet::PageIndex() const { return pageControl_ ? static_cast<int>(pageControl_->sheets_.indexOf(this)) : -1; }

TPageControl::TPageControl(QWidget* parent) : TControlT<QTabWidget>(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        if (!quiet_ && OnChange) platform::Guarded([this] { OnChange(this); });
    });
}

// With pageControl_ cleared, each sheet's destructor skips detach and does not call into a control
// that is being destroyed.
TPageControl::~TPageControl()
{
    // Sheets are children of the tab widget's stack and go with it; forget them first.
    for (TTabSheet* s : sheets_) s->pageControl_ = nullptr;
    sheets_.clear();
}

TTabSheet* TPageControl::Pages(int i) const { return i >= 0 && i < sheets_.size() ? sheets_[i] : nullptr; }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* s)
{
    if (!s || s->pageControl_ != this || !s->tabVisible_) return;
    // The tab widget emits currentChanged during the call, so the flag has to be up around it.
    quiet_ = true;
    setCurrentWidget(s);
    quiet_ = false;
}

int TPageControl::ActivePageIndex() const
{
    TTabSheet* a = ActivePage();
    return a ? static_cast<int>(sheets_.indexOf(a)) : -1;
}

void TPageControl::SetActivePageIndex(int i) { SetActivePage(Pages(i)); }

void TPageControl::attach(TTabSheet* s)
{
    sheets_.append(s);
    // Owned by the page control from now on, whether its tab shows or not.
    if (!s->tabVisible_) {
        s->setParent(this);
        s->hide();
    }
    rebuildTabs();
}

void TPageControl::detach(TTabSheet* s)
{
    sheets_.removeAll(s);
    const int i = indexOf(s);
    quiet_ = true;
    if (i >= 0) removeTab(i);
    quiet_ = false;
    QWidget* p = s->parentWidget();
    // removeTab leaves the sheet a child of the tab widget's inner stack, whose parent is this
    // control; a sheet with a hidden tab is a direct child. Both cases are released, but a sheet
    // already given another parent is left alone.
    if (p == this || (p && p->parentWidget() == this)) s->setParent(nullptr);
}

void TPageControl::rebuildTabs()
{
    // With sheets A, B, C and B hidden, the tabs are A and C: C is tab 1 but page 2. The former
    // page becomes current again only if its tab still exists.
    quiet_ = true;
    QWidget* active = currentWidget();
    while (count() > 0) removeTab(0);
    for (TTabSheet* s : sheets_)
        if (s->tabVisible_) addTab(s, s->caption_);
    if (active && indexOf(active) >= 0) setCurrentWidget(active);
    quiet_ = false;
}
