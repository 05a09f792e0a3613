// HTML export: document text, style classes, pictures and links.
#include "controls/grid_data/GridHtml.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridExchangeErrors.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridTextCodec.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Preset into brush and font before the grid is asked for a cell's look; finding it afterwards
// means that no colour was set.
constexpr TColor kNoColour = 0x7FFFFFFF;

bool known(TColor c)
{
    return c != kNoColour && c != clNone;
}

QString esc(const QString& t)
{
    return EncodeHTMLEntities(t, false);
}

// The markup of an HTML cell: the tags the grid's own renderer draws stay; any other tag (a script, a
// style, a frame, a form) goes out as text, and event attributes and script links are taken out.
QString safeMarkup(const QString& html)
{
    static const QSet<QString> allowed = {"a", "b", "blink", "body", "br", "div", "e", "em", "font", "hi", "hr", "i",
                                          "img", "ind", "li", "ol", "p", "r", "s", "shad", "span", "strike", "strong",
                                          "sub", "sup", "u", "ul", "z"};
    // Group 1 is the closing slash, group 2 the name, group 3 the attributes. A "<" that starts no
    // complete tag does not match and is treated as text.
    static const QRegularExpression tagRe(QStringLiteral(R"(<(/?)([A-Za-z][A-Za-z0-9]*)([^<>]*)>)"));
    static const QRegularExpression eventRe(QStringLiteral(R"((\s|/)on[a-z]+\s*=\s*("[^"]*"|'[^']*'|[^\s>]*))"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scriptRe(QStringLiteral(R"((java|vb)script\s*:)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Only the angle brackets are replaced. Ampersands stay, so an entity already written in the
    // cell's HTML keeps its meaning.
    auto text = [](QStringView t) {
        QString r = t.toString();
        r.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
        return r;
    };
    QString out;
    qsizetype at = 0;
    // Copies the text between tags and then each tag, with at marking the end of the last tag
    // handled. A bold tag passes through, whereas a form tag is escaped and shows up as words.
    for (auto it = tagRe.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text(QStringView(html).mid(at, m.capturedStart() - at));
        at = m.capturedEnd();
        if (!allowed.contains(m.captured(2).toLower())) {
            out += EncodeHTMLEntities(m.captured(0), false);
            continue;
        }
        QString attrs = m.captured(3);
        attrs.remove(eventRe);
        attrs.replace(scriptRe, QStringLiteral("blocked:"));
        out += u'<' + m.captured(1) + m.captured(2) + attrs + u'>';
    }
    // The text after the last tag, or the whole cell when it holds no tag.
    out += text(QStringView(html).mid(at));
    return out;
}

// Builds one document from the grid. run() writes the rows into body_ while cell() registers each
// look as a style class, and puts the style block in front at the end, when all classes are known.
// limitTo() and withLooks() must come before run(). A Writer serves for one run, since its lists
// and body_ only grow.
class Writer {
public:
    Writer(TZurIrovodUdav& g, const QString& dir, const QString& base, bool keep)
        : g_(g), s_(g.HTMLSettings()), x_(s_.XHTML()), dir_(dir), base_(base), keep_(keep)
    {
    }

    // Only the cells of Rows x Cols, without export notifications.
    void limitTo(const std::vector<int>& Rows, const std::vector<int>& Cols)
    {
        // Both lists must be in ascending order, because has() and countIn() search them by
        // bisection and run() looks for the header row only at the front.
        rows_ = Rows;
        cols_ = Cols;
        limited_ = true;
    }
    // Each cell's look also in the attributes and tags that readers without style sheets take.
    void withLooks() { looks_ = true; }

    QString run()
    {
        if (!limited_) {
            // Fixed columns and rows are skipped unless a setting saves them. With one fixed row
            // and no such setting, start_ is 1, row 0 is not written and there is no header row.
            const int c0 = (g_.SaveFixedCells() || g_.SaveFixedCols()) ? 0 : g_.FixedCols();
            start_ = (g_.SaveFixedCells() || g_.SaveFixedRows()) ? 0 : g_.FixedRows();
            for (int c = c0; c < g_.ColCount(); ++c) cols_.push_back(c);
            for (int r = start_; r < g_.RowCount(); ++r) rows_.push_back(r);
        }
        QString head;
        if (x_) {
            head += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
            head += QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n");
            head += QStringLiteral("  \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n");
            head += QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n");
        }
        head += s_.PrefixTag();
        QString t = x_ ? QStringLiteral("<table border=\"%1\" cellspacing=\"%2\" cellpadding=\"%3\" ")
                       : QStringLiteral("<TABLE BORDER=\"%1\" CELLSPACING=\"%2\" CELLPADDING=\"%3\" ");
        // The numbers are filled in before the summary and table style are appended, so a "%1"
        // inside those texts is left alone.
        t = t.arg(s_.BorderSize()).arg(s_.CellSpacing()).arg(s_.CellPadding());
        if (!s_.Summary().isEmpty()) t += (x_ ? QStringLiteral("summary=\"") : QStringLiteral("SUMMARY=\"")) + esc(s_.Summary()) + QStringLiteral("\" ");
        if (!s_.TableStyle().isEmpty()) t += u' ' + s_.TableStyle() + u' ';
        t += (x_ ? QStringLiteral(" width=\"") : QStringLiteral(" WIDTH=\"")) + QString::number(s_.Width()) + QStringLiteral("%\">");
        line(t);
        // Row 0 is the header row when it is a fixed row and written.
        header_ = g_.FixedRows() > 0 && !rows_.empty() && rows_.front() == 0;
        std::size_t body = 0;
        if (header_) {
            line(tag("TR"));
            for (std::size_t k = 0; k < cols_.size(); ++k) cell(k, 0, true);
            line(tag("/TR"));
            body = 1;
        }
        if (!limited_) g_.ExportNotification(esExportStart, header_ ? 1 : start_);
        for (std::size_t i = body; i < rows_.size(); ++i) {
            const int r = rows_[i];
            if (!limited_) g_.ExportNotification(esExportNextRow, r);
            line(tag("TR"));
            for (std::size_t k = 0; k < cols_.size(); ++k) cell(k, r, false);
            line(tag("/TR"));
        }
        if (!limited_) g_.ExportNotification(esExportDone, -1);
        line(tag("/TABLE"));
        if (!s_.SuffixTag().isEmpty()) line(s_.SuffixTag());
        if (x_) line(QStringLiteral("</html>"));

        // The styles come out before the body although they were gathered while writing it. The
        // position in styles_ is the number that cell() has already put into the class attribute,
        // so styles_ must not be reordered.
        QString out = head;
        out.reserve(head.size() + body_.size() + 64 * classes_.size() + 64);
        out += QStringLiteral("<style>\r\n");
        for (int i = 0; i < styles_.size(); ++i)
            out += QStringLiteral(".c%1 {%2}\r\n").arg(i).arg(styles_[i]);
        out += QStringLiteral("</style>\r\n");
        out += body_;
        return out;
    }

private:
    QString tag(const char* name) const
    {
        const QString n = QString::fromLatin1(name);
        return u'<' + (x_ ? n.toLower() : n) + u'>';
    }
    void line(const QString& l)
    {
        body_ += l;
        body_ += QStringLiteral("\r\n");
    }

    // What the style text says, for the attributes of readers without style sheets.
    struct Look {
        TColor bg = kNoColour, fg = kNoColour;
        bool bold = false, italic = false;
    };

    // Returns the style sheet text for displayed column c in row r and fills wrap and look for the
    // caller. The text is also the key by which classOf() recognises equal looks, so the items
    // must always be added in the same order.
    QString styleOf(int c, int r, bool header, bool& wrap, Look& look)
    {
        TGridDrawState state;
        TBrush brush;
        brush.SetColor(kNoColour);
        TFont font;
        font.SetColor(kNoColour);
        font.SetStyle(TFontStyles());
        TColor to = clNone, mirror = clNone, mirrorTo = clNone;
        TAlignment ha = taLeftJustify;
        TVAlignment va = vtaTop;
        // Starts from the grid-wide setting, which GetVisualProperties can then change for this
        // cell.
        wrap = g_.WordWrap();
        TCellGradientDirection gd{};
        g_.GetVisualProperties(c, r, state, false, false, true, brush, to, mirror, mirrorTo, font, ha, va, wrap, gd);
        // Fixed cells take the grid's fixed colour whatever the brush holds.
        const bool fixed = header || c < g_.FixedCols() || r < g_.FixedRows();
        const TColor bg = fixed ? g_.FixedColor() : brush.Color();
        QStringList items;
        // Without SaveColor the colours in look stay unset too, so no colour attributes or font
        // tags appear later.
        if (s_.SaveColor() && known(bg)) {
            // System colours are resolved to plain RGB here, as HTML needs actual colour values.
            look.bg = platform::ColorToRGB(bg);
            items << QStringLiteral("background-color: #") + ColorToHTMLHex(look.bg);
        }
        if (s_.SaveColor() && known(font.Color())) {
            look.fg = platform::ColorToRGB(font.Color());
            items << QStringLiteral("color: #") + ColorToHTMLHex(look.fg);
        }
        items << QStringLiteral("font-size:%1pt").arg(font.Size());
        look.italic = font.Style().Contains(fsItalic);
        look.bold = font.Style().Contains(fsBold);
        if (look.italic) items << QStringLiteral("font-style: italic");
        if (look.bold) items << QStringLiteral("font-weight: bold");
        items << QStringLiteral("font-family: ") + font.Name();
        if (ha == taRightJustify) items << QStringLiteral("text-align: right");
        if (ha == taCenter) items << QStringLiteral("text-align: center");
        items << (va == vtaTop ? QStringLiteral("vertical-align: top")
                               : va == vtaCenter ? QStringLiteral("vertical-align: middle")
                                                 : QStringLiteral("vertical-align: bottom"));
        return items.join(u';');
    }

    // Equal style texts share one class: the first look gets 0, the next different one 1, and a
    // repeat of the first gets 0 again. This keeps a large grid from repeating its styles in each
    // cell.
    int classOf(const QString& style)
    {
        auto it = classes_.constFind(style);
        if (it != classes_.constEnd()) return *it;
        const int n = static_cast<int>(styles_.size());
        classes_.insert(style, n);
        styles_ << style;
        return n;
    }

    // The cell's text as markup: escaped unless it is HTML itself (and kept so), line breaks as breaks,
    // then the link rule.
    QString content(const QString& raw, bool header)
    {
        // Cell text goes out as markup only when the setting asks for it and the text itself is
        // recognised as HTML; otherwise its tags show as characters.
        const bool markup = g_.SaveWithHTML() && CellTextKind(raw, true) == 1;
        QString t;
        if (markup) t = safeMarkup(raw);
        else if (!header && s_.ConvertSpecialChars() && !x_) t = EncodeHTMLEntities(raw, true);
        else t = esc(raw);
        // Must follow the escaping, or the ampersand of the new entity would be escaped as well.
        // Markup is left out because the spaces inside its tags would be replaced too. XHTML uses
        // the number because XML itself does not define the name nbsp.
        if (!header && s_.NonBreakingText() && !markup)
            t.replace(u' ', x_ ? QStringLiteral("&#160;") : QStringLiteral("&nbsp;"));
        // Also after the escaping, which would otherwise turn the break tags into visible text.
        t = CRToBrTags(t);
        if (x_) t.replace(QStringLiteral("<br>"), QStringLiteral("<br />"));
        if (g_.URLShow() && !markup) {
            // A web address shows at most 255 characters after its scheme; a mail address shows whole.
            auto link = [&](const QString& marker, qsizetype limit) {
                const qsizetype p = raw.indexOf(marker);
                // Text holding a closing tag is taken to carry its own markup and gets no link
                // around it.
                if (p < 0 || raw.contains(QStringLiteral("</"))) return false;
                const QString shown = g_.URLFull() ? raw : raw.mid(p + marker.size()).left(limit);
                // Replaces everything done to t so far and starts again from raw, so the address
                // keeps its ordinary spaces and gets no break tags.
                t = QStringLiteral("<a href=\"") + esc(raw) + QStringLiteral("\">") + esc(shown) + QStringLiteral("</a>");
                return true;
            };
            link(QStringLiteral("://"), 255);
            // A negative limit makes left() return the whole string. This call comes second, so a
            // text with both markers ends up with the mail form.
            link(QStringLiteral("mailto:"), -1);
        }
        // Tested last, so it overrides the steps above. A body cell of spaces counts as blank, a
        // header cell only when it has no text at all. The non-breaking space keeps browsers from
        // collapsing the empty cell.
        const bool blank = header ? raw.isEmpty() : raw.trimmed().isEmpty();
        if (blank) t = x_ ? QStringLiteral("&#160;") : QStringLiteral("&nbsp;");
        return t;
    }

    // Saves the picture as a JPEG in the images folder and returns the tag that shows it. An empty
    // dir_, a null image or a failed encoding gives an empty string and the cell goes out without
    // a picture; a folder or file that cannot be created raises and ends the export.
    QString imageTag(const QImage& image)
    {
        if (dir_.isEmpty() || image.isNull()) return QString();
        const QString folder = dir_ + QStringLiteral("images");
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) gridx::raiseCannotCreateFolder(folder);
        QString name;
        // The number keeps counting through the document, so each picture gets its own name. With
        // keep_ set, names already on disk are passed over: if numbers 1 and 2 exist, the first
        // new picture is 3. Without it, older pictures of the same name are overwritten.
        do {
            name = base_ + QString::number(++images_) + QStringLiteral(".jpg");
        } while (keep_ && QFileInfo::exists(folder + u'/' + name));
        QByteArray jpeg;
        if (!platform::EncodeJpeg(image, jpeg)) return QString();
        gridfiles::writeFile(folder + u'/' + name, jpeg);
        const QString src = esc(QStringLiteral("file://") + dir_ + QStringLiteral("images/") + name);
        return x_ ? QStringLiteral("<img src=\"%1\" alt=\"\" />").arg(src) : QStringLiteral("<img src=\"%1\">").arg(src);
    }

    QString listImage(int index)
    {
        const TBitmap* b = g_.GridImages().Image(index);
        return b ? imageTag(b->Image()) : QString();
    }

    // Combines the finished markup in text with the cell's graphic; real is the storage column.
    // Bitmaps and pictures follow the text, list images and the node sign precede it, and a data
    // image takes its place. A graphic without its object leaves the text as it was.
    QString withGraphic(int real, int r, const QString& raw, const QString& text)
    {
        if (!s_.ExportImages()) return text;
        TCellGraphic* gr = g_.GetCellGraphic(real, r);
        if (!gr) return text;
        switch (gr->CellType()) {
        case ctBitmap:
            if (TBitmap* b = gr->CellBitmapAs<TBitmap>()) return text + imageTag(b->Image());
            break;
        case ctPicture:
            if (TPicture* p = gr->CellBitmapAs<TPicture>()) return text + imageTag(p->Image());
            break;
        case ctImageList:
            return listImage(gr->CellIndex()) + text;
        case ctDataImage: {
            bool ok = false;
            // The cell's text is itself the image index: "3" shows image 3 instead of the digit.
            // Text that is no number, or a negative one, leaves the cell empty.
            const int i = raw.trimmed().toInt(&ok);
            return ok && i >= 0 ? listImage(i) : QString();
        }
        case ctNode:
            return u'+' + text;
        case ctImages:
            if (TIntList* l = gr->CellBitmapAs<TIntList>()) {
                QString tags;
                for (int i = 0; i < l->Count(); ++i) tags += listImage((*l)[i]);
                return tags + text;
            }
            break;
        default:
            break;
        }
        return text;
    }

    // Counts the entries of the ascending list v from from to to, both included: {1, 2, 4} with 2
    // to 4 gives 2.
    static int countIn(const std::vector<int>& v, int from, int to)
    {
        return int(std::upper_bound(v.begin(), v.end(), to) - std::lower_bound(v.begin(), v.end(), from));
    }
    static bool has(const std::vector<int>& v, int x) { return std::binary_search(v.begin(), v.end(), x); }

    // The k-th written column in row r.
    void cell(std::size_t k, int r, bool header)
    {
        const int c = cols_[k];
        // The look is asked for by displayed column c, but merging, graphics and text by storage
        // column real. The two differ once columns are hidden, so they must not be swapped.
        const int real = g_.RealColIndex(c);
        if (g_.IsMergedNonBaseCell(real, r)) {
            // Covered by its base cell, unless that lies outside what is written.
            const QPoint base = g_.BaseCell(real, r);
            // No cell may be written here, because the base cell's span already fills the place
            // and an extra one would push the row to the right. If the base is not written, this
            // cell goes out on its own without a span.
            if (has(cols_, g_.RealToDisplCol(base.x())) && has(rows_, base.y())) return;
        }
        QString item = x_ ? QStringLiteral("<td class=\"c") : QStringLiteral("<TD class=\"c");
        bool wrap = true;
        Look look;
        // styleOf() also sets wrap and look, which the attributes and tags below rely on, so it
        // has to run first.
        item += QString::number(classOf(styleOf(c, r, header, wrap, look))) + u'"';
        if (g_.IsMergedCell(real, r) && !g_.IsMergedNonBaseCell(real, r)) {
            // Spans count the written columns and rows the merged range covers.
            const QPoint span = g_.CellSpan(real, r);
            // CellSpan counts the cells beyond the base. A base in column 2 with span 2 covers
            // columns 2 to 4; if only 2 and 4 are written, the result is a column span of 2.
            const int cs = countIn(cols_, c, c + span.x()), rs = countIn(rows_, r, r + span.y());
            if (cs > 1) item += (x_ ? QStringLiteral(" colspan=\"%1\"") : QStringLiteral(" COLSPAN=\"%1\"")).arg(cs);
            if (rs > 1) item += (x_ ? QStringLiteral(" rowspan=\"%1\"") : QStringLiteral(" ROWSPAN=\"%1\"")).arg(rs);
        }
        if (looks_ && look.bg != kNoColour)
            item += (x_ ? QStringLiteral(" bgcolor=\"#") : QStringLiteral(" BGCOLOR=\"#")) + ColorToHTMLHex(look.bg) + u'"';
        if (!wrap) item += x_ ? QStringLiteral(" nowrap=\"nowrap\"") : QStringLiteral(" nowrap");
        const TIntList& widths = s_.ColWidths();
        if (header && c < widths.Count())
            item += (x_ ? QStringLiteral(" width=\"%1\"") : QStringLiteral(" WIDTH=%1")).arg(widths[c]);
        // Without a header row the body cells carry the widths, looked up by their place k among
        // the written columns, while the header uses the column number c.
        if (!header && !header_ && int(k) < widths.Count())
            item += (x_ ? QStringLiteral(" width=\"%1\"") : QStringLiteral(" width=%1")).arg(widths[int(k)]);
        QString raw;
        g_.GetSaveCellText(real, r, raw);
        // The graphic is added after content() has escaped the text, so its image tags stay
        // markup. raw goes along because a data image reads its index from it.
        QString inner = withGraphic(real, r, raw, content(raw, header));
        if (looks_) {
            // Italic is innermost and the font tag outermost, so the tags close in the reverse
            // order of their opening.
            if (look.italic) inner = QStringLiteral("<i>") + inner + QStringLiteral("</i>");
            if (look.bold) inner = QStringLiteral("<b>") + inner + QStringLiteral("</b>");
            if (look.fg != kNoColour)
                inner = QStringLiteral("<font color=\"#") + ColorToHTMLHex(look.fg) + QStringLiteral("\">") + inner + QStringLiteral("</font>");
        }
        item += u'>' + inner + QStringLiteral("</td>");
        line(item);
    }

    TZurIrovodUdav& g_;
    THTMLSettings& s_;
    bool x_;
    QString dir_, base_;
    bool keep_;
    bool header_ = false;
    bool limited_ = false;
    bool looks_ = false;
    int start_ = 0;
    // Rows and displayed columns to write, both ascending.
    std::vector<int> rows_, cols_;
    int images_ = 0;
    QString body_;
    // From style text to its position in styles_; the two are extended together in classOf().
    QHash<QString, int> classes_;
    QStringList styles_;
};

// The lines of a text file; a last line break ends the last line, it starts no empty one.
QStringList fileLines(const QString& name)
{
    // No file name set means no header or footer, and nothing is read.
    if (name.isEmpty()) return {};
    // The pattern tries the two-character break first, so a CR LF pair ends one line and not two.
    QStringList lines = gridtext::decodeFile(gridfiles::readFile(name), gridtext::TCodePage::orDefault(1252, 1252))
                            .split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Splitting yields at least one entry even for an empty file, so last() is valid; an empty
    // file ends up with no lines.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

QString TGridHtml::document(const QString& Dir, const QString& ImageBase, bool KeepExisting)
{
    return Writer(grid_, Dir, ImageBase, KeepExisting).run();
}

QString TGridHtml::clipboardDocument(const std::vector<int>* Rows, const std::vector<int>* Cols)
{
    // The empty folder makes imageTag() return nothing, so copying to the clipboard writes no
    // picture files.
    Writer w(grid_, QString(), QStringLiteral("img"), false);
    // Both lists are needed to limit the output; with either one null the whole grid is written,
    // export notifications included.
    if (Rows && Cols) w.limitTo(*Rows, *Cols);
    w.withLooks();
    return w.run();
}

// Returns the bytes of the complete file: the existing text, the header lines, the document and
// the footer lines. Only the pictures are written to disk here. A non-null Existing means
// appending, even if it is empty, and then keeps earlier pictures from being overwritten.
QByteArray TGridHtml::file(const QString& FileName, bool Unicode, const QString* Existing)
{
    const THTMLSettings& s = grid_.HTMLSettings();
    // Header and footer are read first: a missing one stops the export before any picture is written.
    const QStringList header = fileLines(s.HeaderFile()), footer = fileLines(s.FooterFile());
    QString dir = QFileInfo(FileName).absolutePath().replace(u'\\', u'/');
    // imageTag() appends its folder name directly, so the path must end in a slash.
    if (!dir.endsWith(u'/')) dir += u'/';
    // The pictures are named after the file without its last suffix: report.v2.html gives
    // report.v2_img1.jpg and so on.
    QString doc = document(dir, QFileInfo(FileName).completeBaseName() + QStringLiteral("_img"), Existing != nullptr);
    QString text;
    if (Existing && !Existing->isEmpty()) {
        text = *Existing;
        if (!text.endsWith(u'\n')) text += QStringLiteral("\r\n");
    }
    // Has to come before the header lines are added, while text still holds only the existing
    // content: a file being extended gets no second declaration. XHTML names its encoding in the
    // XML declaration instead.
    if (!Unicode && !s.XHTML() && text.isEmpty()) text += QStringLiteral("<meta charset=\"utf-8\">\r\n");
    for (const QString& l : header) text += l + QStringLiteral("\r\n");
    // The writer always declares utf-8, so the declaration is changed here to agree with the
    // UTF-16 bytes produced below.
    if (Unicode && s.XHTML())
        doc.replace(QStringLiteral("encoding=\"utf-8\""), QStringLiteral("encoding=\"utf-16\""));
    text += doc;
    for (const QString& l : footer) text += l + QStringLiteral("\r\n");
    // The encoding chosen here must match what the meta tag or the XML declaration above has
    // announced.
    gridtext::TTextSink out(Unicode ? gridtext::TTextSink::Utf16Bom : gridtext::TTextSink::Utf8);
    out.text(text);
    return out.take();
}
