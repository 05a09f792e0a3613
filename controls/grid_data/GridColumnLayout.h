// Column widths, order and visibility: the column-states text ("N#widths#order#visibility", as many columns
// as the grid has), and the values "Col<index>" (widths) and "Pos<position>" (order) in an INI file or in the
// per-user settings store.
//
// The settings store stands for the registry: QSettings' native format in the user's configuration folder
// (on Linux ~/.config/ZE40318/GridLayouts.conf), never beside the program. Key is a registry-style path
// ("Software\Maker\Tool"); its "\" separate groups, and Section is one more group under it, so grids with
// different keys or sections never share a value.
//
// Every reader parses and checks all it needs before the grid changes: a text that cannot be restored raises
// and leaves the grid as it was. An order naming columns the grid lacks, or one twice, moves what it can.
#pragma once

#include <QString>

#include <memory>

class TZurIrovodUdav;

// Where the "Col" and "Pos" values live.
class TColumnLayoutStore {
public:
    virtual ~TColumnLayoutStore() = default;
    // False when the value is absent or not an integer.
    virtual bool read(const QString& Name, int& Value) const = 0;
    virtual void write(const QString& Name, int Value) = 0;
    // Writes what was written; a failure raises with the reason.
    virtual void commit() = 0;

    // The store ColumnSize names: the INI file Key, section Section; or the settings store's group
    // Key/Section.
    static std::unique_ptr<TColumnLayoutStore> Open(bool IniFile, const QString& Key, const QString& Section);
    // The settings store's file (for the tests and the documentation).
    static QString SettingsFileName();
};

class TGridColumnLayout {
public:
    explicit TGridColumnLayout(TZurIrovodUdav& Grid) : grid_(Grid) {}

    QString statesToString();
    void stringToStates(const QString& Value);
    void saveSizes(TColumnLayoutStore& Store);
    void loadSizes(const TColumnLayoutStore& Store);
    void savePositions(TColumnLayoutStore& Store);
    void loadPositions(const TColumnLayoutStore& Store);

private:
    // Moves the columns so that position p shows design column Order[p] and keeps Order as the grid's column
    // order (entries -1 are left out of it).
    void applyOrder(const std::vector<int>& Order, int Count);
    TZurIrovodUdav& grid_;
};
