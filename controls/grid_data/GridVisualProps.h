// The visual settings file: the grid's colours, fonts, looks and the appearance of its sub-objects as lines
// of "Key=value" (Windows-1252, UTF-8 with a byte-order mark when a font name needs it; CR LF).
//
// Values: colours as the colour's identifier (clWindow, clBlack, ...) or "$" and eight hexadecimal digits;
// Booleans "true"/"false"; integers in decimal; enumerations by name; a font as four keys Prefix.Color,
// Prefix.Style ("fsBold,fsItalic,..."), Prefix.Size (points) and Prefix.Name.
//
// Reading looks keys up without regard to case, so line order is free; an absent key reads as an empty
// value (a colour none, a Boolean false, no font style, an empty font name, no change of an enumeration,
// an integer that does not convert). Every value is parsed before anything is applied: a value that does
// not convert raises the conversion error and changes nothing.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class TZurIrovodUdav;

class TGridVisualProps {
public:
    explicit TGridVisualProps(TZurIrovodUdav& Grid) : grid_(Grid) {}

    QByteArray save();
    void load(const QByteArray& Bytes);

    // The colour text of the class library: identifier or "$" and eight upper-case hexadecimal digits.
    static QString colorToString(std::uint32_t Color);
    // Identifier (any case) or number ("$" hexadecimal or decimal); nothing when it is neither.
    static std::optional<std::uint32_t> stringToColor(const QString& Text);

private:
    TZurIrovodUdav& grid_;
};
