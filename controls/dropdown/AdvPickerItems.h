// The item collections of the detail and image picker drop-downs: captions, images and pictures (and,
// for the detail list, notes and an object).
#pragma once

#include "platform/ClassErrors.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// What both kinds' items share. Caption and ImageIndex raise the collection's change when they change;
// the other changes are only counted by it.
class TPickerItem {
public:
    TPickerItem();
    virtual ~TPickerItem() = default;
    TPickerItem(const TPickerItem&) = delete;
    TPickerItem& operator=(const TPickerItem&) = delete;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // Sets the caption without telling the collection.
    void SetCaptionSilently(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const TBitmap& Image() const { return *FImage; }
    // The picture reached for writing counts as changed.
    TBitmap& Image();
    void SetImage(const TBitmap& Value);
    bool Enabled() const { return FEnabled; }
    PROPERTY_STORED(QString, Hint, FHint, storeSilently)
    // Called with the item when Caption or ImageIndex changes.
    std::function<void()> OnChanged;
    // Called when anything else of the item changes (a silent caption, the picture, the hint).
    std::function<void()> OnChangedSilently;

protected:
    void assignCommon(const TPickerItem& Source);

private:
    void changedSilently()
    {
        if (OnChangedSilently) OnChangedSilently();
    }
    template <class T>
    void storeSilently(T& Field, const T& Value)
    {
        property::storeChanged(Field, Value, [this] { changedSilently(); });
    }
    QString FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    std::unique_ptr<TBitmap> FImage;
    QString FHint;
};

class TAdvImagePickerDropDown;

// Its hint has no property: Assign copies it and the drop-down hands it to its list.
class TImageItem : public TPickerItem {
public:
    void Assign(const TImageItem& Source) { assignCommon(Source); }

private:
    friend class TAdvImagePickerDropDown;
    using TPickerItem::Hint;
    using TPickerItem::SetHint;
};

// No hint; the tag has no property (Assign copies it).
class TDetailItem : public TPickerItem {
public:
    PROPERTY(QString, Notes, FNotes)
    PROPERTY(QObject*, ItemObject, FItemObject)
    void Assign(const TDetailItem& Source)
    {
        assignCommon(Source);
        FTag = Source.FTag;
        FItemObject = Source.FItemObject;
        FNotes = Source.FNotes;
    }

private:
    QString FNotes;
    QObject* FItemObject = nullptr;
    int FTag = 0;
    using TPickerItem::Hint;
    using TPickerItem::SetHint;
};

// A collection of items of one kind, in order. With ListErrors an index outside it raises EListError, as the
// class library's collections do (the detail and image items); without, GetItem answers nullptr there, Insert
// takes the nearest place and Delete does nothing.
template <class Item, bool ListErrors = false>
class TPickerItems : public TObject {
public:
    explicit TPickerItems(TObject* AOwner = nullptr) : FMyOwner(AOwner) {}
    TObject* GetOwner() const { return FMyOwner; }
    int Count() const { return int(FItems.size()); }
    Item& Add() { return Insert(Count()); }
    // Index 0 .. Count.
    Item& Insert(int Index)
    {
        if (Index < 0 || Index > Count()) {
            if constexpr (ListErrors) throw platform::EListError(Index);
            Index = Index < 0 ? 0 : Count();
        }
        auto it = FItems.insert(FItems.begin() + Index, std::make_unique<Item>());
        attach(**it);
        changed(false);
        return **it;
    }
    Item* GetItem(int Index) const
    {
        if (Index >= 0 && Index < Count()) return FItems[std::size_t(Index)].get();
        if constexpr (ListErrors) throw platform::EListError(Index);
        return nullptr;
    }
    void SetItem(int Index, const Item& Value)
    {
        if (Item* i = GetItem(Index)) i->Assign(Value);
    }
    void Delete(int Index)
    {
        if (Index < 0 || Index >= Count()) {
            if constexpr (ListErrors) throw platform::EListError(Index);
            return;
        }
        FItems.erase(FItems.begin() + Index);
        changed(false);
    }
    void Clear()
    {
        FItems.clear();
        changed(false);
    }
    void Assign(const TPickerItems& Source)
    {
        if (&Source == this) return;
        FItems.clear();
        for (const auto& i : Source.FItems) {
            auto n = std::make_unique<Item>();
            n->Assign(*i);
            attach(*n);
            FItems.push_back(std::move(n));
        }
        changed(false);
    }
    // The first item whose caption is exactly AValue (letter case counts), -1 when none.
    int IndexOf(const QString& AValue) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FItems[std::size_t(i)]->Caption() == AValue) return i;
        return -1;
    }
    // Bumped by every change the collection announces: only an item's Caption or ImageIndex; adding,
    // removing and copying items are counted by the revision alone.
    unsigned Generation() const { return FGeneration; }
    // Bumped by every change, announced or not (a silent caption, a picture, a hint), so that a list filled
    // from the items knows when it is out of date.
    unsigned Revision() const { return FRevision; }
    TNotifyEvent OnChange;

private:
    void attach(Item& I)
    {
        I.OnChanged = [this] { changed(); };
        if constexpr (requires { I.OnChangedSilently; }) I.OnChangedSilently = [this] { changed(false); };
    }
    void changed(bool Announce = true)
    {
        ++FRevision;
        if (!Announce) return;
        ++FGeneration;
        if (OnChange) OnChange(this);
    }
    TObject* FMyOwner;
    std::vector<std::unique_ptr<Item>> FItems;
    unsigned FGeneration = 0;
    unsigned FRevision = 0;
};

using TImageItems = TPickerItems<TImageItem, true>;
using TDetailItems = TPickerItems<TDetailItem, true>;
