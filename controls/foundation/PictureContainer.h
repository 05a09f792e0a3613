// Pictures of mini-HTML texts: a picture that keeps its file bytes and decodes them on demand (with frame
// stepping for animated GIF files), the cache of pictures loaded from "RES://" and "FILE://" sources, and the
// container of named pictures.
//
// Invariants: a picture's bytes are kept exactly as loaded (saving writes them back unchanged); the decoded
// image always belongs to the current bytes and frame, or is absent; data that cannot
// be decoded leaves no decoded image, LastError() says why and the load raises it (a file load alone turns it
// into an empty picture).
#pragma once

#include "platform/ClassErrors.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QMimeData;
class QPainter;

using TDownLoadProgressEvent = std::function<void(TObject* Sender, std::uint32_t dwSize, std::uint32_t dwTotSize)>;
using TDownLoadCancelEvent = std::function<void(TObject* Sender, bool& Cancel)>;
using TDownLoadErrorEvent = std::function<void(TObject* Sender, const QString& err)>;

class THTMLPicture : public TObject {
public:
    THTMLPicture();
    ~THTMLPicture() override;

    // Copies another picture's bytes and decodes them; nullptr or another kind of object leaves it empty.
    virtual void Assign(const TObject* Source);
    // Draws at Rect's top-left corner at natural size (at the painter's resolution), or stretched to Rect.
    virtual void Draw(QPainter& Canvas, const TRect& Rect);
    // The same at a resolution the caller gives (a canvas that stands for a printer's or a test's dots per inch).
    void Draw(QPainter& Canvas, const TRect& Rect, int PixelsPerInchX, int PixelsPerInchY);
    virtual bool GetEmpty() const { return FIsEmpty; }
    bool Empty() const { return GetEmpty(); }
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    int Width() const { return GetWidth(); }
    int Height() const { return GetHeight(); }
    // Sizes come from the picture itself.
    virtual void SetWidth(int) {}
    virtual void SetHeight(int) {}
    // The picture neither takes nor gives clipboard data: both leave the picture and the arguments as they are.
    virtual void LoadFromClipboardFormat(const QString& /*AFormat*/, const QMimeData* /*AData*/) {}
    virtual void SaveToClipboardFormat(QString& /*AFormat*/, QMimeData*& /*AData*/) const {}
    // Form streaming: the raw bytes, without a change event.
    virtual void ReadData(QIODevice& Stream);
    virtual void WriteData(QIODevice& Stream) const;
    // Any failure (missing file, unreadable, undecodable) leaves an empty picture.
    virtual void LoadFromFile(const QString& FileName);
    // The whole stream, from its start; nullptr is ignored.
    virtual void LoadFromStream(QIODevice* Stream);
    virtual void SaveToStream(QIODevice& Stream) const;
    // Loads the program resource of that name; nothing when there is none.
    void LoadFromResourceName(const QString& ResName);
    // Loads the program resource with that number; raises EResNotFound when there is none.
    void LoadFromResourceID(int ResID);
    // "RES://name" and "FILE://path" load at once; other sources are only remembered (nothing downloads).
    void LoadFromURL(const QString& URL);

    PROPERTY(bool, Stretch, FStretched)
    PROPERTY(bool, Asynch, FAsynch)
    bool Busy() const { return FThreadBusy; }
    PROPERTY(QString, ID, FID)
    PROPERTY(bool, IsDB, FIsDB)
    // The source remembered by LoadFromURL for a download.
    QString URL() const { return FURL; }

    bool IsGIF() const;
    int FrameCount();
    // Delay of a frame (1-based) in hundredths of a second; -1 when not a GIF or no such frame.
    int FrameTime(int Index) const;
    int Frame() const { return FFrame; }
    // Shows frame Value (1-based): decodes it when there are bytes and fires OnFrameChange.
    void SetFrame(int Value);
    // Next or previous frame number, wrapping (before frame 2 the previous is the frame count, -1 when not a
    // GIF); neither decodes.
    void FrameNext();
    void FramePrev();
    // One animation tick of 10 hundredths of a second; true when another frame is now shown.
    bool Step();
    int MaxWidth() const;
    int MaxHeight() const;
    int FrameXPos() const { return FFrameXPos; }
    int FrameYPos() const { return FFrameYPos; }
    int FrameXSize() const { return FFrameXSize; }
    int FrameYSize() const { return FFrameYSize; }
    // The shown frame's own pixels, to be drawn at FrameXPos, FrameYPos: the decoded picture of a GIF covers
    // its whole logical screen, so the frame's rectangle is cut out of it. Other pictures give their image.
    QImage FrameImage() const;

    // The raw bytes and the decoded image of the shown frame (null when not decoded).
    const QByteArray& Data() const { return FDatastream; }
    const QImage& Image() const { return gpPicture; }
    // Why the last decode gave no image (empty after a successful one).
    QString LastError() const { return FLastError; }

    TNotifyEvent OnChange;
    TNotifyEvent OnFrameChange;
    // Kept for form compatibility; nothing downloads, so they never fire.
    TDownLoadErrorEvent OnDownLoadError;
    TNotifyEvent OnDownLoadComplete;
    TDownLoadCancelEvent OnDownLoadCancel;
    TDownLoadProgressEvent OnDownLoadProgress;

private:
    // Takes new bytes: forgets what belonged to the old ones and decodes them (raising when they give no image).
    void takeBytes(const QByteArray& bytes);
    // Decodes the bytes (for a GIF only the wanted frame); raises when they give no image.
    bool BuildPicture();
    [[noreturn]] void fail(const QString& message);
    void changed();

    QByteArray FDatastream;
    bool FIsEmpty = true;
    bool FStretched = false;
    QImage gpPicture;
    int FHimetricWidth = 0, FHimetricHeight = 0;  // decoded size in hundredths of millimetres
    int FLogPixX = 96, FLogPixY = 96;
    QString FURL;
    QString FID;
    bool FIsDB = false;
    bool FAsynch = true;
    bool FThreadBusy = false;
    int FFrame = 1;
    int FFrameCount = -1;
    std::uint16_t FFrameXPos = 0, FFrameYPos = 0, FFrameXSize = 0, FFrameYSize = 0;
    std::uint16_t FAnimMaxX = 0, FAnimMaxY = 0;
    int FNextCount = -1;
    int FTimerCount = -1;
    QString FLastError;
};

// Pictures loaded on demand, found by the full source they were loaded from.
class THTMLPictureCache {
public:
    THTMLPictureCache() = default;
    ~THTMLPictureCache() { ClearPictures(); }
    THTMLPictureCache(const THTMLPictureCache&) = delete;
    THTMLPictureCache& operator=(const THTMLPictureCache&) = delete;

    THTMLPicture* AddPicture();
    // The first picture whose ID equals ID exactly (case counts), or nullptr.
    THTMLPicture* FindPicture(const QString& ID) const;
    void ClearPictures() { FItems.clear(); }
    // One animation tick for every picture; true when any of them now shows another frame.
    bool Animate();
    int Count() const { return int(FItems.size()); }
    // Raises EListError outside 0 .. Count - 1.
    THTMLPicture* Items(int Index) const;

private:
    std::vector<std::unique_ptr<THTMLPicture>> FItems;
};

class TPictureCollection;
class TPictureContainer;

class TPictureItem {
public:
    explicit TPictureItem(TPictureCollection* Collection);
    TPictureItem(const TPictureItem&) = delete;
    TPictureItem& operator=(const TPictureItem&) = delete;

    // Copies name, tag and picture.
    void Assign(const TPictureItem& Source);
    THTMLPicture* Picture() const { return FPicture.get(); }
    // Copies the given picture into the item's own.
    void SetPicture(const THTMLPicture* Value) { FPicture->Assign(Value); }
    PROPERTY(int, Tag, FTag)
    PROPERTY(QString, Name, FName)
    TPictureCollection* Collection() const { return FCollection; }
    int Index() const;

private:
    TPictureCollection* FCollection;
    std::unique_ptr<THTMLPicture> FPicture;
    int FTag = 0;
    QString FName;
};

class TPictureCollection {
public:
    explicit TPictureCollection(TPictureContainer* AOwner = nullptr) : FOwner(AOwner) {}
    TPictureCollection(const TPictureCollection&) = delete;
    TPictureCollection& operator=(const TPictureCollection&) = delete;

    TPictureItem* Add();
    // A new item at Index (0 .. Count); raises EListError outside.
    TPictureItem* Insert(int Index);
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    TPictureItem* Items(int Index) const;
    int IndexOf(const TPictureItem* Item) const;
    bool Animate();
    // The container the collection belongs to (its owner for form streaming).
    TPictureContainer* Owner() const { return FOwner; }

private:
    friend class TPictureContainer;
    TPictureContainer* FOwner;
    std::vector<std::unique_ptr<TPictureItem>> FItems;
};

class TPictureContainer : public TObject {
public:
    explicit TPictureContainer(TObject* AOwner = nullptr);
    ~TPictureContainer() override;

    TPictureCollection* Items() const { return FItems.get(); }
    // The container holds the given collection from now on (nullptr gives an empty one).
    void SetItems(std::unique_ptr<TPictureCollection> Value);
    // The picture of the first item whose name equals Name, ignoring ASCII letter case, or nullptr.
    virtual THTMLPicture* FindPicture(const QString& Name) const;

private:
    std::unique_ptr<TPictureCollection> FItems;
};
