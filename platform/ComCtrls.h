// Page controls and their tab sheets with the class library's shapes.
//
// A sheet belongs to one page control and is one of its pages while its tab is visible. OnChange fires
// only when the user picks another tab, never when the program sets the active page.
#pragma once

#include "platform/Controls.h"

#include <QTabWidget>

class TPageControl;

class TTabSheet : public TControlT<QWidget> {
    Q_OBJECT
public:
    // Becomes the last page of pageControl (when given).
    explicit TTabSheet(TPageControl* pageControl = nullptr);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    // Moves the sheet to another page control (nullptr takes it off).
    void SetPageControl(TPageControl* pc);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    // A change rebuilds the page control's tabs.
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    // Position among the page control's sheets (shown or not), -1 without a page control.
    int PageIndex() const;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    QString caption_;
    bool tabVisible_ = true;
};

class TPageControl : public TControlT<QTabWidget> {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    ~TPageControl() override;
    // Every sheet, in page order, including those whose tab is hidden.
    int PageCount() const { return static_cast<int>(sheets_.size()); }
    TTabSheet* Pages(int i) const;  // null when out of range
    TTabSheet* ActivePage() const;
    // Shows the sheet's page; a sheet of another control or with a hidden tab is ignored.
    void SetActivePage(TTabSheet* s);
    // Index of the active sheet among all sheets, -1 when none.
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void attach(TTabSheet* s);
    void detach(TTabSheet* s);
    void rebuildTabs();
    QList<TTabSheet*> sheets_;
    bool quiet_ = false;
};
