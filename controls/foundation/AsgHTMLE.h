// The mini-HTML markup unit: entity and colour routines, tag stripping, search marking, the <CONTROL> tag
// routines and the renderer PaintHTMLText that draws, measures and hit-tests a marked-up text.
#pragma once

#include "controls/foundation/PictureContainer.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Types.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

// ---------------------------------------------------------------------------------------------------------
// Text routines. Positions are never exposed; every routine is pure except the two highlight colours.

// The colours <HI> draws with (background, text); initially the system highlight colours.
void SetHTMLHighlightColors(TColor BackColor, TColor TextColor);
TColor HTMLHighlightBackColor();
TColor HTMLHighlightTextColor();

// "&lt;", "&gt;", "&amp;", "&quot;" (and with AllEntities the named accented letters, copyright, euro...)
// become their characters. One left-to-right pass: a decoded "&" never starts another entity, so
// "&amp;lt;" gives "&lt;".
QString DecodeHTMLEntities(const QString& Text, bool AllEntities);
// The reverse, in one pass: "&", double quote, "<", ">" (and with AllEntities the named characters).
QString EncodeHTMLEntities(const QString& Text, bool AllEntities);
QString EncodeHTMLSpaces(const QString& Text);

// "clred" ... "clinfobk" (exact, lower case); any other name is black.
TColor ColorNameToColor(const QString& Name);
// "#RRGGBB" to a colour; upper-case hexadecimal digits (callers upper-case the attribute text first).
TColor HexToColor(const QString& Text);
int HexByte(const QString& Two);

// <BR> and <HR> become CR LF, then every tag goes; a "<" without ">" is kept with the rest of the text.
QString HTMLToPlainText(const QString& Html);
// Every tag goes; stripping ends at a "<" without ">" or a ">" before the next "<".
QString RemoveHTMLTags(const QString& Html);
// Wraps every occurrence of Find in the visible text in <Tag>...</Tag>.
QString HighlightHTMLText(const QString& Html, const QString& Find, const QString& Tag, bool CaseSensitive);
QString RemoveHTMLHighlight(const QString& Html, const QString& Tag);

bool IsWinXPOrLater();

// The system icon of a file or folder (by path, or by its name alone when it does not exist); a Name that is
// a number picks the platform's standard icon of that index. Large icons are 32 pixels, small ones 16; Size
// receives the icon's size. With Draw it is drawn at (X, Y), scaled by PrintScale when Printing.
void DrawSystemIcon(TCanvas& Canvas, int X, int Y, const QString& Name, bool Large, bool Draw, bool Printing,
                    double PrintScale, TSize& Size);

// Helpers the renderer shares: case-insensitive (ASCII) position, 1-based, 0 when absent; replace the first
// case-insensitive occurrence; a number read up to the first character that is not part of it ("$" and "0x"
// hexadecimal), with Ok false when no digit was read.
int HTMLPosNoCase(const QString& SubStr, const QString& S);
bool ReplaceFirstNoCase(const QString& Find, const QString& Replacement, QString& Text);
int HTMLReadNumber(const QString& S, bool* Ok = nullptr);
// The value of Keyword in an attribute text: between the first and second double quote after it; empty when
// the keyword or the quotes are missing. Found reports whether the keyword occurs.
QString HTMLAttribute(const QString& Upper, const QString& Original, const QString& Keyword, bool* Found = nullptr);

// ---------------------------------------------------------------------------------------------------------
// Form controls written as <CONTROL TYPE="..." ID="..." VALUE="..." WIDTH="..." ...> tags.

void ParseHTMLControlTag(const QString& Tag, QString& Type, QString& ID, QString& Value, QString& Width,
                         QString& Height, QString& Prop, QString& MaxLen);
bool HasHTMLControl(const QString& Text);
QString NextHTMLEditControl(const QString& Text, const QString& AfterID);
QString UncheckHTMLRadios(const QString& Text);
bool HTMLControlValue(const QString& Text, const QString& ID, QString& Value);
QString HTMLControlProp(const QString& Text, const QString& ID);
int HTMLControlMaxLen(const QString& Text, const QString& ID);
bool SetHTMLControlValue(QString& Text, const QString& ID, const QString& Value);
QString PasswordMask(const QString& Value);

// ---------------------------------------------------------------------------------------------------------
// The renderer.

// The inputs of PaintHTMLText with the values its callers pass by default.
struct THTMLPaintOptions {
    const std::vector<QImage>* Images = nullptr;  // pictures of "IDX:n" sources
    // A grid's image list for "IDX:n" sources, used when Images is not given; pictures take the list's size.
    const TImageList* ImageList = nullptr;
    int X = -1;
    int Y = -1;
    int FocusedLinkIndex = -1;
    int HoverLinkIndex = 0;
    int ShadowOffset = 1;
    bool HitTestOnly = false;
    bool MeasureOnly = false;
    bool Printing = false;
    bool KeepTextColor = false;
    bool BlinkOn = true;
    bool HoverOnlyStyle = false;
    bool WordWrap = false;
    bool ControlDown = false;
    double PrintScale = 1.0;
    TColor LinkColor = 0xFF0000;
    TColor HoverBackColor = clNone;
    TColor HoverTextColor = clNone;
    TColor ShadowColor = 0x808080;
    THTMLPictureCache* PictureCache = nullptr;
    TPictureContainer* PictureContainer = nullptr;
    QWidget* ThemeWindow = nullptr;
    TBiDiMode BiDiMode = bdLeftToRight;
};

// The outputs. HitRef and LinkRect are never cleared by the call; ControlID is an input with HitTestOnly.
struct THTMLPaintResult {
    QString HitRef;
    QString PlainText;
    QString FocusedLinkRef;
    QString LinkTitle;
    int MaxLineWidth = 0;
    int TotalHeight = 0;
    int LinkCount = 0;
    int LinkIndexAtPoint = -1;
    TRect LinkRect;
    TRect ControlRect;
    QString ControlID;
    QString ControlValue;
    QString ControlType;
};

// Draws Text into Rect (or only measures it, or only hit-tests the point); true when the point lies over a
// form control, a linked picture or (hit-testing only) the text of a link.
bool PaintHTMLText(TCanvas& Canvas, const QString& Text, const TRect& Rect, const THTMLPaintOptions& Options,
                   THTMLPaintResult& Result);
