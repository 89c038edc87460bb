// The main frame of a document application: registered as the application's
// main frame with the program icon, it opens files dropped on it or named on
// the command line, asks before it closes, handles Exit and About and shows the
// progress of long operations in its status bar. The document window derives
// from it and opens, saves and asks.
#pragma once

#include "foundation/ycmdline.h"
#include "foundation/ystr.h"
#include "frames/ydrop.h"
#include "frames/ymainwin.h"

#include <cstdint>

class YAppFrame_W : public YMainWin {
public:
    // Codes of the progress channel (control id kProgressId).
    static constexpr std::uint16_t kProgressStart = 201;
    static constexpr std::uint16_t kProgressEnd = 202;
    static constexpr int kIconId = 20001;

    // Takes the application's instance lock.
    YAppFrame_W();
    // Releases the instance lock it took.
    ~YAppFrame_W() override;

    void OnCreate(bool* cancel) override;                                       // 17
    void OnAfterCreate() override;                                              // 20
    void OnClose(bool* cancel) override;                                        // 30
    int OnNotify(int code, int argument, YNotifyPayload payload) override;      // 40
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Opens the first plain argument of the process's command line.
    virtual void OpenCommandLineFiles();
    // The drag event: phase 1 accepts dragged files, 4 opens them (or says
    // that they name no file here).
    virtual int OnDragDrop(int code, int phase, YNotifyPayload payload);

    // Operations of the document window. text: one path, or several joined by
    // "\n" for a drop; fromDrop is 1 for a drop, 0 for the command line.
    virtual bool OpenDocuments(const YStr& text, int flag, int fromDrop);
    virtual bool SaveToPath(const YStr& path);
    // May ask the user and set *cancel to keep the window open.
    virtual void AskSaveBeforeClose(bool* cancel);

    // The about text in a message box owned by the frame.
    void ShowAbout();
    // The message of a drop whose items name no local file.
    void ShowNoFileDropped();
    // Opens the first plain argument of the command line; false when there is none.
    bool OpenCommandLineFile(const YCmdLine& line);

    const YStr& BusyText() const { return busyText_; }
    YStr& AboutText() { return aboutText_; }
    YDropC& DropHook() { return dropHook_; }
    int InstanceNumber() const { return instanceNumber_; }

private:
    void OnProgress(std::uint16_t code);

    YStr busyText_;
    YDropC dropHook_;
    YStr aboutText_;
    int instanceNumber_ = 0;
};
