// The options dialog: associating ".qxe" documents with the program and
// clearing the recent-file list of the main window.
#pragma once

#include "frames/ydialogbox.h"

#include <cstdint>

class YMyWin;

class YDlg_Options : public YDialogBox {
public:
    static constexpr std::uint16_t kIdSet = 101;
    static constexpr std::uint16_t kIdClear = 102;
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 300;

    void GetFormSize(int* width, int* height) override;
    void BuildForm() override;
    void OnFormCommand(std::uint16_t id, std::uint16_t code) override;

    // The form text in the interface language.
    static YStr FormText();
    // Registers the document type and says how it went.
    void SetAssociation();
    // Clears the owner's recent-file list and says so; nothing without an owner.
    void ClearRecentFiles();

    YMyWin* owner = nullptr;
};
