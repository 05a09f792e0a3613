/*
 * Builds and fills the about box. The constructor only names and sizes the window, BuildControls
 * creates the controls with their constant texts, and FormShow writes the product data into the
 * labels left blank. BuildControls must therefore have run before FormShow. The logo is drawn in
 * code, and a click on it or on the web address goes to the same handler.
 */
#include "app/UAbout.h"

#include "app/UComon.h"
#include "app/UDazeduzidoRaziVuzu.h"
#include "platform/FileUtils.h"

namespace {
// The rule and the OK button are placed from the width: the button starts at 425 - 105 = 320 and
// ends at 415, which leaves a margin of 10.
constexpr int kWidth = 425;
constexpr int kHeight = 148;
constexpr int kValueLeft = 222;

// A plain emblem standing for the maker's logo: a blue disc with a white "K".
QImage drawLogo(int side)
{
    // The white fill covers the corners that the disc leaves free. Colours hold blue in the high
    // byte: 0xC06000 is blue 0xC0, green 0x60, red 0.
    TBitmap bmp;
    bmp.SetSize(side, side);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, side, side});
    c.Pen().SetColor(0x803000);
    c.Brush().SetColor(0xC06000);
    c.Ellipse(2, 2, side - 2, side - 2);
    c.Pen().SetColor(clWhite);
    c.Pen().SetWidth(side / 9);
    // Shares of the side in whole numbers: for 80 this gives l = 28, r = 52, t = 21, b = 58, m =
    // 40, and a pen 80 / 9 = 8 wide. Both arms of the K meet at x = 28 + 4 = 32, just right of the
    // stem.
    const int l = side * 36 / 100, r = side * 66 / 100, t = side * 27 / 100, b = side * 73 / 100, m = side / 2;
    c.MoveTo(l, t);
    c.LineTo(l, b);
    c.MoveTo(r, t);
    c.LineTo(l + side / 20, m);
    c.LineTo(r, b);
    // A deep copy, so the result doesn't depend on the bitmap that ends with this function.
    return bmp.Image().copy();
}
}  // namespace

TFAbout::TFAbout(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FAbout"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kWidth, kHeight);
}

void TFAbout::BuildControls()
{
    SetCaption(QStringLiteral("About..."));

    Image2 = new TImage(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->SetBounds(14, 14, 80, 80);
    Image2->SetPicture(drawLogo(80));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->OnClick = [this](TObject* s) { Label4Click(s); };

    Label1 = dialoglook::label(this, QStringLiteral("Label1"), 110, 12);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);  // before the caption: the label sizes itself to it
    Label1->SetCaption(QStringLiteral("Software Zevuvizuv "));
    Label2 = dialoglook::label(this, QStringLiteral("Label2"), 110, 32);
    // Only the font is set here; the caption follows in FormShow, as it does for Label9, Label10
    // and Label12.
    Label2->setFont(bold);

    Label3 = dialoglook::label(this, QStringLiteral("Label3"), 110, 58);
    Label3->SetCaption(QStringLiteral("Version :"));
    Label10 = dialoglook::label(this, QStringLiteral("Label10"), kValueLeft, 58);
    Label5 = dialoglook::label(this, QStringLiteral("Label5"), 110, 76);
    Label5->SetCaption(QStringLiteral("Software Code : "));
    Label9 = dialoglook::label(this, QStringLiteral("Label9"), kValueLeft, 76);
    Label11 = dialoglook::label(this, QStringLiteral("Label11"), 110, 94);
    Label11->SetCaption(QStringLiteral("Document Code :"));
    Label12 = dialoglook::label(this, QStringLiteral("Label12"), kValueLeft, 94);

    Bevel1 = new TShape(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->PenColor = clGray;
    Bevel1->BrushColor = clGray;
    Bevel1->SetBounds(10, 110, kWidth - 20, 1);

    Label4 = dialoglook::label(this, QStringLiteral("Label4"), 14, 122);
    // The text shown is set once, here; the address opened is asked for at the click.
    Label4->SetCaption(Maker_Web_Host_Default);
    QPalette link = Label4->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label4->setPalette(link);
    QFont underlined = Label4->font();
    underlined.setUnderline(true);
    Label4->setFont(underlined);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->OnClick = [this](TObject* s) { Label4Click(s); };

    Btn_OK = dialoglook::button(this, QStringLiteral("Btn_OK"), kWidth - 105, 114, 95, 28);
    Btn_OK->SetCaption(QStringLiteral("OK"));
    // The button carries its result itself, so it has no click handler.
    Btn_OK->SetModalResult(mrOk);

    SetClientSize(kWidth, kHeight);
}

void TFAbout::FormShow(TObject*)
{
    Label2->SetCaption(SW_Desc_Init);
    Label9->SetCaption(SW_Code_Init);
    Label10->SetCaption(SW_Version);
    // Unlike the three values above, the document code is a literal and has to be changed here.
    Label12->SetCaption(QStringLiteral("LK40318"));
    SetClientSize(kWidth, kHeight);
}

void TFAbout::Label4Click(TObject*) { platform::ShellOpen(TFDazeduzidoRaziVuzu::Home_Page_URL()); }
