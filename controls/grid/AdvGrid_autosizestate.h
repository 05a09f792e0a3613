// The automatic sizing area's state: numbering settings, and the widths of texts already measured, so that
// fitting a column of a million rows measures each distinct line once per font.
#pragma once

#include "controls/grid_data/AdvGrid_sortsettings.h"
#include "platform/Graphics.h"

#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// Widths of single lines of text, by font. Keys hold the texts by implicit sharing, so a cached cell text
// costs no copy. Bounded: when it holds more than kMaxEntries lines it starts again empty, and between
// sizing calls it keeps at most kKeptEntries (so old texts of a huge column are not held for long).
class TTextWidthCache {
public:
    static constexpr qsizetype kMaxEntries = qsizetype(1) << 21;
    static constexpr qsizetype kKeptEntries = qsizetype(1) << 18;

    // The font's slot (the last one asked for is found without a search).
    int slotOf(const TFont& Font)
    {
        if (last_ >= 0 && fonts_[size_t(last_)].font == Font) return last_;
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].font == Font) return last_ = int(i);
        fonts_.push_back(Slot{Font, std::make_unique<QFontMetrics>(Font.ToQFont()), {}});
        return last_ = int(fonts_.size() - 1);
    }
    int width(int SlotIndex, const QString& Line)
    {
        Slot& s = fonts_[size_t(SlotIndex)];
        if (const auto it = s.widths.constFind(Line); it != s.widths.constEnd()) return it.value();
        const int w = s.metrics->horizontalAdvance(Line);
        if (entries_ >= kMaxEntries) {
            for (Slot& f : fonts_) f.widths.clear();
            entries_ = 0;
        }
        s.widths.insert(Line, w);
        ++entries_;
        return w;
    }
    // The line height of the font's slot.
    int height(int SlotIndex) const { return fonts_[size_t(SlotIndex)].metrics->height(); }
    void clear()
    {
        fonts_.clear();
        last_ = -1;
        entries_ = 0;
    }
    qsizetype entries() const { return entries_; }
    // At the end of a sizing call.
    void trim()
    {
        if (entries_ > kKeptEntries) clear();
    }

private:
    struct Slot {
        TFont font;
        std::unique_ptr<QFontMetrics> metrics;
        QHash<QString, int> widths;
    };
    std::vector<Slot> fonts_;
    int last_ = -1;
    qsizetype entries_ = 0;
};

struct TGridAutoSizeState {
    int FAutoNumberStart = 0;
    int FAutoNumberOffset = 0;
    TSortDirection FAutoNumberDirection = sdAscending;
    TTextWidthCache FWidths;
};
