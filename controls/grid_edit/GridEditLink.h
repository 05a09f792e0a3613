// The grid's remaining in-place editors: TEditLink, through which an application puts a control of its own
// into a cell (kind edCustom), and TInplaceRichEdit, the rich-text editor of kind edRichEdit. The grid drives
// both from its editor dispatch and commits their values through its edit validation.
#pragma once

#include "platform/Graphics.h"
#include "platform/InplaceCtrls.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QString>
#include <QTextEdit>

#include <vector>

class QTextDocument;
class TZurIrovodUdav;

enum TEditStyle : std::uint8_t { esInplace, esPopup };

class TEditLink : public QObject {
public:
    explicit TEditLink(QObject* AOwner = nullptr);
    ~TEditLink() override;

    TZurIrovodUdav* Grid() const { return FOwner; }
    QPoint EditCell() const { return FEditCell; }

    // The grid-side key handling: keys that belong to the grid commit the value and move on; the Want*
    // settings keep keys with the control. The grid routes the control's key presses here itself while the
    // control is shown in place, so a descendant need not.
    virtual void EditKeyDown(TObject* Sender, int& Key, TShiftState Shift);
    // The control; it must exist from CreateEditor on.
    virtual QWidget* GetEditControl() { return nullptr; }
    // Called every time the editor is shown: a descendant creates its control once and reuses it.
    virtual void CreateEditor(QWidget* AParent) { Q_UNUSED(AParent); }
    virtual void DestroyEditor() {}
    virtual void SetFocus(bool Value);
    virtual void SetRect(TRect R);
    virtual void SetVisible(bool Value);
    virtual void SetProperties() {}
    virtual void SetCellProps(TColor AColor, const TFont& AFont)
    {
        Q_UNUSED(AColor);
        Q_UNUSED(AFont);
    }
    virtual QString GetEditorValue() { return QString(); }
    virtual void SetEditorValue(const QString& Value) { Q_UNUSED(Value); }

    void EditExit(TObject* Sender);
    void FormExit(TObject* Sender);
    QWidget* GetParent();
    QString GetCellValue();
    void SetCellValue(const QString& S);
    void HideEditor();
    void RestoreWinProc();

    bool WantKeyLeftRight = false;
    bool WantKeyUpDown = false;
    bool WantKeyHomeEnd = false;
    bool WantKeyPriorNext = false;
    bool WantKeyReturn = false;
    bool WantKeyEscape = false;
    bool WantReturns = false;
    bool WantTabs = false;
    TEditStyle EditStyle = esInplace;
    int PopupWidth = 0;
    int PopupHeight = 0;
    int PopupLeft = -1;
    int PopupTop = -1;
    bool AutoPopupWidth = false;
    int Tag = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    friend class TZurIrovodUdav;
    QPointer<TZurIrovodUdav> FOwner;
    QPointer<QWidget> FPopupForm;
    QPointer<QWidget> FHooked;
    QPoint FEditCell{-1, -1};
    bool FForcedExit = false;
    bool FSubClassed = false;
    // A combo box as the control in place: its selection and edit changes reach the grid's OnComboChange.
    void hookCombo(QWidget* Control);
    std::vector<QMetaObject::Connection> FComboLinks;
};

// The in-place rich-text editor. Sub- and superscript are vertical offsets of the selection (-40 and +40
// twips, as the RTF reader and writer keep them).
class TInplaceRichEdit : public QTextEdit {
public:
    explicit TInplaceRichEdit(TZurIrovodUdav* AGrid);

    void SelNormal();
    void SelSubscript();
    void SelSuperscript();
    bool IsSelNormal() const;
    bool IsSelSubscript() const;
    bool IsSelSuperscript() const;
    // The document as RTF, and the cell text loaded (RTF, or plain text as it stands).
    QString RichText() const;
    void LoadCellText(const QString& Text);
    void LockResize() { FLocked = true; }
    void UnlockResize() { FLocked = false; }
    int ReqHeight() const { return FReqHeight; }
    int ReqWidth() const { return FReqWidth; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void setSelOffset(QTextCharFormat::VerticalAlignment Alignment);
    void growRow();
    TZurIrovodUdav* FGrid;
    int FReqHeight = 0;
    int FReqWidth = 0;
    bool FLocked = false;
};

// The document written as RTF: fonts, sizes, bold, italic, underline, strike-out, colours, sub- and
// superscript and paragraphs; the grid's RTF reader reads it back.
QString RichDocumentToRTF(const QTextDocument& Document);
