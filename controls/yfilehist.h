// The recent-file list: the paths of the documents opened or saved last, kept
// in the settings file ("[FileHist]" File_01 ...) and shown as numbered items
// 22061 upward of a menu.
#pragma once

#include "foundation/yarray.h"
#include "foundation/ystr.h"

#include <cstdint>

class YMenu;

class YFileHist {
public:
    static constexpr std::uint16_t kFirstId = 22061;
    static constexpr std::uint16_t kSeparatorId = 22050;
    static constexpr std::uint16_t kHeadingId = 22051;
    // Paths longer than this are shortened in the menu.
    static constexpr int kShortLabel = 30;

    // capacity entries shown in menu (which may be null: no menu work).
    YFileHist(int capacity, YMenu* menu);

    // Reads the entries from the settings, packed from entry 1 in key order;
    // a value that is not a path from the root is left out.
    void Load();
    // Writes the entries under keys 1, 2, ...; the keys after the last one
    // written are emptied. False when the settings file could not be saved,
    // with the system's code of the failure in cause when given.
    bool Save(std::uint32_t* cause = nullptr);
    // Empties every entry and key, then relabels the menu; false as Save.
    bool Clear(std::uint32_t* cause = nullptr);
    // Puts the path first (swapping it with entry 1 when already listed),
    // saves and relabels the menu.
    void Add(const YStr& path);
    // The path of a menu id; false (out emptied) when the entry is empty or
    // the id outside the list.
    bool GetPath(std::uint16_t id, YStr& out) const;
    // Shows the non-empty entries as items, hides the rest.
    void UpdateMenu();

    int Capacity() const { return capacity_; }
    // Entry i (1-based); empty when free or outside.
    const YStr& Entry(int i) const;

private:
    YMenu* menu_;
    int capacity_;
    YArray<YStr> paths_;
};

// The menu label of entry n: "&n " and the path, shortened to the folder's
// start, "/.../" and the name when longer than 30 characters.
void YFileHist_Label(YStr& label, int n, const YStr& path);
