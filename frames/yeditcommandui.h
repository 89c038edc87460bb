// Keeps the Undo, Redo, Cut, Copy, Paste and Delete commands of a menu bar and
// a tool bar in step with a text editor.
#pragma once

#include <cstdint>

class YMenu;
class YSEdit;
class YToolBar;

struct YEditCommandUI {
    // The editor's notification codes.
    static constexpr int kCodeSelection = 455;
    static constexpr int kCodeNoSelection = 456;
    static constexpr int kCodeCopied = 457;

    // Every bound command disabled, menu first; then Update when an editor is bound.
    void DisableAll();
    // Paste from the clipboard's text formats, Undo and Redo from the editor's history.
    void Update();
    // A notification code of the bound editor; Cut and Copy stay off in a password field.
    void OnEditNotify(int code);

    YSEdit* editor = nullptr;
    YMenu* menu = nullptr;
    YToolBar* toolBar = nullptr;
    // 0: no such command.
    std::uint16_t undoId = 0;
    std::uint16_t redoId = 0;
    std::uint16_t cutId = 0;
    std::uint16_t copyId = 0;
    std::uint16_t pasteId = 0;
    std::uint16_t deleteId = 0;

private:
    struct State {
        std::uint16_t id;
        bool enabled;
    };
    void Apply(const State* states, int count);
};
