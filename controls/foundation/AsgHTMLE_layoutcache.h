// The grid's store of laid-out HTML cell texts: the renderer's own, kept out of its public header, so it adds
// nothing a program can see or call; painting through it gives the very pixels of painting without it.
#pragma once

#include "controls/foundation/AsgHTMLE.h"

#include <memory>

// Painted layouts of texts, so that painting the same text again in a rectangle of the same size with the
// same font and options only draws the laid-out runs. Texts drawn with anything but plain runs (pictures,
// form controls, rules, rotation, marks) are not kept and are laid out at every paint. The key holds all
// that the layout depends on, so a changed text or font misses by itself; Clear drops everything (pictures
// or highlight colours changed), and the cache empties itself when it holds MaxEntries layouts.
class THTMLLayoutCache {
public:
    THTMLLayoutCache();
    ~THTMLLayoutCache();
    THTMLLayoutCache(const THTMLLayoutCache&) = delete;
    THTMLLayoutCache& operator=(const THTMLLayoutCache&) = delete;
    void Clear();
    int Count() const;
    int MaxEntries = 8192;

    struct Impl;
    Impl* impl() { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// PaintHTMLText that keeps the layout of a plain paint in Cache and draws a kept one again (Cache may be null).
bool PaintHTMLTextCached(THTMLLayoutCache* Cache, TCanvas& Canvas, const QString& Text, const TRect& Rect,
                         const THTMLPaintOptions& Options, THTMLPaintResult& Result);
