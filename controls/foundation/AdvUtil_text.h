// Cell text conversions: line-break encodings, quoting, escapes, OEM code page, the "|\" wide form, HTML helpers.
#pragma once

#include "platform/Classes.h"
#include "platform/Types.h"

#include <QChar>
#include <QString>

// All routines are pure: positions are 1-based, 0 means "not found". CR is character 13, LF 10, VT 11.

// Line breaks and quoting.
QString DoubleQuoteChars(const QString& S);
void QuoteMultiLineText(QString& S);
void VTToCRLF(QString& S);
void CRLFToLF(QString& S);
QString CRToLF(const QString& S);
QString RemoveCRChars(const QString& S);
QString CRToBrTags(const QString& S);
QString EscapeLineBreaks(const QString& S);
QString UnescapeLineBreaks(const QString& S);
void LineBreaksToTilde(QString& S);
void TildeToLineBreaks(QString& S);
QString EncodeLineBreaks(const QString& S);
QString DecodeLineBreaks(const QString& Text, bool MultiLine);
void TakeFirstLine(QString& S, bool KeepRest, QString& Line);
int CountTextLines(const QString& Text, bool MultiLine);
QString UndoubleChar(QChar Ch, const QString& S);
// Position of the first unescaped Ch (a run of odd length ends there); also stored in P.
int PosUnescapedChar(QChar Ch, const QString& S, int& P);
int CountUnescapedChars(QChar Ch, const QString& S);
int CountCharInText(QChar Ch, const QString& S);
void FillStringWithChar(QString& S, QChar Ch);
QString JoinStringsPlain(const TStringList& Strings);
QString CutToken(QString& S, const QString& Delimiter);

// Code pages: the OEM code page is 850 and the system single-byte code page Windows-1252; characters that
// a code page lacks become "?".
void StringToOEM(QString& S);
void OEMToString(QString& S);

// The wide cell form: "|\" then high byte and low byte of every 16-bit character.
QString EncodeWideCellText(const QString& WideText);
QString DecodeWideCellText(const QString& Text);
int WidePos(const QString& SubStr, const QString& S);

// HTML.
void BuildClipboardHTML(QString& Fragment);
// The five header lines of the clipboard text for a fragment of the given length.
QString clipboardHTMLHeader(qint64 FragmentLength);
QString ColorToHTMLHex(TColor Color);
bool LinkifyURL(const QString& Text, const QString& Prefix, QString& Html);

// Upper case character by character, so that positions in the result match those in the text
// (QString::toUpper may change the length, e.g. for "ß").
QString upperCaseKeepLength(const QString& S);
