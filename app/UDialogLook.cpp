/*
 * Gives dialogs a common look by building their title panel, button strip and buttons from fixed
 * colours and fonts. A form calls titlePanel and buttonPanel, then button with the returned strip
 * as parent, so button positions count from the strip's corner.
 */
#include "app/UDialogLook.h"

namespace dialoglook {

TLabel* label(QWidget* parent, const QString& name, int left, int top)
{
    auto* l = new TLabel(parent);
    l->setObjectName(name);
    l->move(left, top);
    return l;
}

// Output only: code and desc receive the two new labels, which are children of the panel and so
// are deleted with it.
TPanel* titlePanel(QWidget* form, int width, TLabel*& code, TLabel*& desc)
{
    auto* p = new TPanel(form);
    p->setObjectName(QStringLiteral("P_Title"));
    p->SetBounds(0, 0, width, 52);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p->setPalette(pal);
    code = label(p, QStringLiteral("L_SW_Code"), 10, 4);
    QFont big = code->font();
    big.setPointSize(14);
    big.setBold(true);
    code->setFont(big);
    desc = label(p, QStringLiteral("L_SW_Desc"), 10, 30);
    QFont small = desc->font();
    small.setBold(true);
    desc->setFont(small);
    return p;
}

TPanel* buttonPanel(QWidget* form, int top, int width)
{
    auto* p = new TPanel(form);
    p->setObjectName(QStringLiteral("P_Button"));
    p->SetBounds(0, top, width, 50);
    return p;
}

TLbButton* button(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* b = new TLbButton(parent);
    b->setObjectName(name);
    b->SetBounds(left, top, width, height);
    b->SetStyle(bsEncarta);
    // TColor keeps blue in the high byte, so 0xEDF7F8 is RGB 248, 247, 237, the same colour
    // windowColour sets.
    b->SetColor(0xEDF7F8);
    b->SetColorWhenDown(0x0080FF);
    b->SetHotTrackColor(clYellow);
    b->SetLightColor(clGray);
    b->SetShadowColor(clGray);
    return b;
}

void windowColour(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(248, 247, 237));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace dialoglook
