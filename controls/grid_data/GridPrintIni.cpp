// The print settings INI section: writer and reader.
#include "controls/grid_data/GridPrintIni.h"

#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid_options.h"
#include "platform/FileUtils.h"
#include "platform/IniFiles.h"

namespace {

// The reader compares with "Y" exactly, so these two letters are part of the file format: a
// lower-case "y" or a "1" would read back as false.
QString yn(bool b)
{
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

// The prefix keeps the three fonts apart within one section: "HeaderFont" gives HeaderFontName,
// HeaderFontSize, HeaderFontStyle and HeaderFontColor. loadFont builds the same four names, so a
// suffix must change in both.
void saveFont(platform::TMemIniFile& ini, const QString& s, const QString& prefix, const TFont& f)
{
    ini.WriteString(s, prefix + QStringLiteral("Name"), f.Name());
    ini.WriteInteger(s, prefix + QStringLiteral("Size"), f.Size());
    // Only the four lowest style bits are stored, and loadFont masks the same way: bits 0x13 go
    // out as 3.
    ini.WriteInteger(s, prefix + QStringLiteral("Style"), static_cast<int>(f.Style().Bits() & 0x0F));
    ini.WriteInteger(s, prefix + QStringLiteral("Color"), static_cast<int>(f.Color()));
}

TFont loadFont(const platform::TMemIniFile& ini, const QString& s, const QString& prefix, const TFont& current)
{
    TFont f;
    // Starting from a copy keeps the attributes that have no key. Name, size and colour are
    // replaced in any case, by Arial, 10 and 0 when their keys are missing.
    f.Assign(current);
    f.SetName(ini.ReadString(s, prefix + QStringLiteral("Name"), QStringLiteral("Arial")));
    f.SetSize(ini.ReadInteger(s, prefix + QStringLiteral("Size"), 10));
    // The stored bits add to the font's style: a bit that is 0 clears nothing.
    const auto bits = static_cast<std::uint64_t>(ini.ReadInteger(s, prefix + QStringLiteral("Style"), 0)) & 0x0F;
    // With current bits 1 and stored bits 2 the font ends up with 3, so the result depends on the
    // font the settings held before loading.
    f.SetStyle(TFontStyles::FromBits(f.Style().Bits() | bits));
    f.SetColor(static_cast<TColor>(ini.ReadInteger(s, prefix + QStringLiteral("Color"), 0)));
    return f;
}

}  // namespace

void TGridPrintIni::save(const TPrintSettings& p, platform::TMemIniFile& ini, const QString& s)
{
    ini.WriteInteger(s, QStringLiteral("ColumnSpacing"), p.ColumnSpacing());
    ini.WriteInteger(s, QStringLiteral("RowSpacing"), p.RowSpacing());
    ini.WriteInteger(s, QStringLiteral("TitleSpacing"), p.TitleSpacing());
    ini.WriteInteger(s, QStringLiteral("FixedHeight"), p.FixedHeight());
    ini.WriteInteger(s, QStringLiteral("FixedWidth"), p.FixedWidth());
    ini.WriteString(s, QStringLiteral("Centered"), yn(p.Centered()));
    ini.WriteString(s, QStringLiteral("NoAutoSize"), yn(p.NoAutoSize()));
    ini.WriteString(s, QStringLiteral("UseFixedHeight"), yn(p.UseFixedHeight()));
    ini.WriteString(s, QStringLiteral("UseFixedWidth"), yn(p.UseFixedWidth()));
    ini.WriteString(s, QStringLiteral("RepeatFixedRows"), yn(p.RepeatFixedRows()));
    ini.WriteString(s, QStringLiteral("RepeatFixedCols"), yn(p.RepeatFixedCols()));
    // The key is shorter than the property's name, as is UseDefOrientation below; load looks up
    // these same spellings.
    ini.WriteString(s, QStringLiteral("UseDisplFont"), yn(p.UseDisplayFont()));
    ini.WriteString(s, QStringLiteral("UseDefOrientation"), yn(p.UseDefaultOrientation()));
    // Enumerations go out as ordinals, so reordering an enumeration would change the meaning of
    // files already saved.
    ini.WriteInteger(s, QStringLiteral("Borders"), p.Borders());
    ini.WriteInteger(s, QStringLiteral("BorderColor"), static_cast<int>(p.BorderColor()));
    ini.WriteInteger(s, QStringLiteral("BorderStyle"), p.BorderStyle());
    ini.WriteInteger(s, QStringLiteral("Date"), p.Date());
    ini.WriteInteger(s, QStringLiteral("PageNr"), p.PageNr());
    ini.WriteInteger(s, QStringLiteral("Title"), p.Title());
    ini.WriteInteger(s, QStringLiteral("Time"), p.Time());
    ini.WriteString(s, QStringLiteral("DateFormat"), p.DateFormat());
    ini.WriteString(s, QStringLiteral("TitleText"), p.TitleText());
    ini.WriteInteger(s, QStringLiteral("FooterSize"), p.FooterSize());
    ini.WriteInteger(s, QStringLiteral("HeaderSize"), p.HeaderSize());
    ini.WriteInteger(s, QStringLiteral("LeftSize"), p.LeftSize());
    ini.WriteInteger(s, QStringLiteral("RightSize"), p.RightSize());
    ini.WriteInteger(s, QStringLiteral("FitToPage"), p.FitToPage());
    saveFont(ini, s, QStringLiteral("Font"), p.Font());
    saveFont(ini, s, QStringLiteral("HeaderFont"), p.HeaderFont());
    saveFont(ini, s, QStringLiteral("FooterFont"), p.FooterFont());
    ini.WriteString(s, QStringLiteral("PageNumSep"), p.PageNumSep());
    ini.WriteString(s, QStringLiteral("PageSuffix"), p.PageSuffix());
    ini.WriteString(s, QStringLiteral("PagePrefix"), p.PagePrefix());
    ini.WriteInteger(s, QStringLiteral("Orientation"), p.Orientation());
    QString lines;
    // Every line gets a line break, the last one too: "A" and "B" become "A\r\nB\r\n". Escaping
    // then keeps the whole list in one INI value.
    for (const QString& l : p.TitleLines().Items()) lines += l + QStringLiteral("\r\n");
    ini.WriteString(s, QStringLiteral("TitleLines"), EscapeLineBreaks(lines));
    ini.WriteString(s, QStringLiteral("PrintGraphics"), yn(p.PrintGraphics()));
}

// Nearly every setting is overwritten even when its key is missing. Only an out-of-range Borders,
// BorderStyle, FitToPage or Orientation leaves the current value standing.
void TGridPrintIni::load(TPrintSettings& p, const platform::TMemIniFile& ini, const QString& s)
{
    const auto integer = [&](const char* key, int def) { return ini.ReadInteger(s, QLatin1String(key), def); };
    // Any text other than "Y" is false, even where the default is "Y": Centered=yes turns centring
    // off.
    const auto flag = [&](const char* key, const char* def) {
        return ini.ReadString(s, QLatin1String(key), QLatin1String(def)) == QLatin1String("Y");
    };
    // A missing text reads as empty and so clears the current one, such as the page prefix.
    const auto text = [&](const char* key) { return ini.ReadString(s, QLatin1String(key), QString()); };
    // Unlike the other enumerations, a bad ordinal becomes ppNone instead of keeping the current
    // value. The printer indexes a seven-element array with the position, so 7 must not get
    // through.
    const auto position = [&](const char* key) {
        const int v = integer(key, 0);
        return v >= 1 && v <= 6 ? static_cast<TPrintPosition>(v) : ppNone;
    };
    // Spacings and margins are in 0.1 mm, the printer's page unit: 20 is 2 mm. The layout adds
    // another 20 between columns unless fixed widths are used.
    p.SetColumnSpacing(integer("ColumnSpacing", 20));
    p.SetRowSpacing(integer("RowSpacing", 20));
    p.SetTitleSpacing(integer("TitleSpacing", 20));
    p.SetFixedHeight(integer("FixedHeight", 0));
    p.SetFixedWidth(integer("FixedWidth", 0));
    p.SetCentered(flag("Centered", "Y"));
    p.SetNoAutoSize(flag("NoAutoSize", "N"));
    p.SetUseFixedHeight(flag("UseFixedHeight", "N"));
    p.SetUseFixedWidth(flag("UseFixedWidth", "N"));
    p.SetRepeatFixedRows(flag("RepeatFixedRows", "N"));
    p.SetRepeatFixedCols(flag("RepeatFixedCols", "N"));
    p.SetUseDisplayFont(flag("UseDisplFont", "N"));
    p.SetUseDefaultOrientation(flag("UseDefOrientation", "N"));
    // The range is tested before the cast, so that no value outside the enumeration reaches the
    // printer: 9 is ignored, while a missing key reads as 0 and is set.
    if (const int v = integer("Borders", 0); v >= 0 && v <= 8) p.SetBorders(static_cast<TPrintBorders>(v));
    p.SetBorderColor(static_cast<TColor>(integer("BorderColor", 0)));
    if (const int v = integer("BorderStyle", 0); v >= 0 && v <= psInsideFrame) p.SetBorderStyle(static_cast<TPenStyle>(v));
    p.SetDate(position("Date"));
    p.SetPageNr(position("PageNr"));
    p.SetTitle(position("Title"));
    p.SetTime(position("Time"));
    p.SetDateFormat(text("DateFormat"));
    p.SetTitleText(text("TitleText"));
    p.SetFooterSize(integer("FooterSize", 100));
    p.SetHeaderSize(integer("HeaderSize", 100));
    p.SetLeftSize(integer("LeftSize", 100));
    p.SetRightSize(integer("RightSize", 100));
    if (const int v = integer("FitToPage", 0); v >= 0 && v <= fpCustom) p.SetFitToPage(static_cast<TFitToPage>(v));
    // The current font is passed in as the base, which is how its unsaved attributes and its style
    // bits survive.
    p.SetFont(loadFont(ini, s, QStringLiteral("Font"), p.Font()));
    p.SetHeaderFont(loadFont(ini, s, QStringLiteral("HeaderFont"), p.HeaderFont()));
    p.SetFooterFont(loadFont(ini, s, QStringLiteral("FooterFont"), p.FooterFont()));
    p.SetPageNumSep(text("PageNumSep"));
    p.SetPageSuffix(text("PageSuffix"));
    p.SetPagePrefix(text("PagePrefix"));
    if (const int v = integer("Orientation", 0); v == 0 || v == 1) p.SetOrientation(static_cast<TPrinterOrientation>(v));
    TStringList lines;
    // Unescaping must come before splitting, as the stored value holds its line breaks only in
    // escaped form.
    for (const QString& l : platform::SplitLines(UnescapeLineBreaks(text("TitleLines")))) lines.Add(l);
    p.SetTitleLines(lines);
    p.SetPrintGraphics(flag("PrintGraphics", "N"));
}
