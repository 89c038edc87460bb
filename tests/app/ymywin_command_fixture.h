// Commands on the main window run with the scripted desk answering the windows
// they show, and a snapshot of what a refused command must leave alone.
#pragma once

#include "ymywin_doc_fixture.h"

#include "controls/ymenu.h"
#include "imaging/yimagefile.h"
#include "ytest_printer.h"

#include <optional>
#include <string>
#include <vector>

namespace commandtest {

using desktest::Answer;
using desktest::DeskScript;
using desktest::KindOf;
using desktest::OnDialog;
using desktest::Seen;
using doctest::MyWinDocTest;
using doctest::Str;
using doctest::WideOf;

// What a refused command must leave as it was.
struct Snapshot {
    // The size and every pixel value of each plane as text. The size is part of it, so a 2 x 3 and
    // a 3 x 2 picture with equal pixels differ.
    std::string planes;
    std::uint16_t viewOptions = 0;
    std::uint16_t viewFlags = 0;
    std::uint16_t paint = 0;
    int zoom = 0;
    int tool = 0;
    int drawTool = 0;
    int backStitchTool = 0;
    bool stampOn = false;
    std::string password;
    std::string title;
    COLORREF fabric = 0;
    bool locked = false;
    bool readOnly = false;
    int undoSteps = 0;
    std::string checks;
    // Compares every member, so a new field takes part at once but means nothing until Take fills
    // it.
    bool operator==(const Snapshot&) const = default;
};

class CommandTest : public MyWinDocTest {
protected:
    void TearDown() override {
        // The script is stopped before the base fixture takes the window down.
        DeskScript::Get().Stop();
        MyWinDocTest::TearDown();
    }
    // Runs the command with the script; the windows seen.
    std::vector<Seen> Run(int id, std::vector<DeskScript::Step> steps = {}) {
        DeskScript& script = DeskScript::Get();
        // The answers must be in place before the command shows its first window.
        script.Start(std::move(steps));
        Win().DoCommand(id);
        // Handles what the command posted, so the caller sees the finished state.
        Pump();
        script.Stop();
        // Returned as a copy, which the next Run cannot change.
        return script.seen;
    }
    // A key pressed with the modifiers held, to the window with the focus.
    static void Keys(std::vector<UINT> held, UINT key) {
        for (UINT k : held)
            yplat::headless::KeyDown(k);
        yplat::headless::PressKey(key);
        // Released in reverse order, the last key pressed coming up first.
        for (auto k = held.rbegin(); k != held.rend(); ++k)
            yplat::headless::KeyUp(*k);
        Pump();
    }
    // A picture to import: two flat halves.
    std::string ImportPicture() {
        YDIB p;
        EXPECT_TRUE(p.Allocate(24, 8, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                p.SetPixel24(x, y, x < 4 ? RGB(190, 20, 30) : RGB(20, 60, 170));
        int status = 0;
        EXPECT_TRUE(YImageFile_SaveDIB(kImageTypeBmp, &p, PathStr("picture.bmp"), &status));
        return Path("picture.bmp").string();
    }
    Snapshot Take() {
        YMyWin& w = Win();
        Snapshot s;
        // Without a picture the text stays empty, and a plane without pixels is left out.
        if (YADIB* p = w.stitch.GetEditImage())
            for (const YDIB* plane : {p->D(), p->A(), p->B()})
                if (plane && plane->Bits()) {
                    const YSize size = p->GetSize();
                    s.planes += std::to_string(size.width) + "x" + std::to_string(size.height);
                    for (int y = 0; y < size.height; ++y)
                        for (int x = 0; x < size.width; ++x)
                            s.planes += std::to_string(plane->GetPixel(x, y)) + ",";
                }
        s.viewOptions = w.stitch.viewOptions;
        s.viewFlags = w.stitch.viewFlags;
        s.paint = w.stitch.paint;
        s.zoom = w.zoom;
        s.tool = w.stitch.tool;
        s.drawTool = w.drawTool;
        s.backStitchTool = w.backStitchTool;
        s.stampOn = w.stampOn;
        // A std::string must not be made from a null pointer, so an unset text counts as an empty
        // one.
        s.password = w.stitch.chartInfo.password.CStr() ? w.stitch.chartInfo.password.CStr() : "";
        s.title = w.stitch.chartInfo.title.CStr() ? w.stitch.chartInfo.title.CStr() : "";
        s.fabric = w.stitch.background[0];
        s.locked = w.lockedEditing;
        s.readOnly = w.readOnly;
        s.undoSteps = w.stitch.undoList.GetCount();
        // One character for each id, in this order: 1 if the item is checked or is the chosen one
        // of a radio group.
        for (std::uint16_t id : {306, 307, 308, 310, 801, 802, 803, 804, 805, 806})
            s.checks += w.MenuBar().IsItemChecked(id) ||
                                w.MenuBar().GetItemState(YMenu::kStateRadio, id) == 1
                            ? '1'
                            : '0';
        return s;
    }
    // The chart states of the tables.
    enum State { kNoChart, kLocked, kReadOnly, kEditable };
    // For kNoChart nothing is done, and a chart already open stays open. That state therefore has
    // to come first in a test that goes through several.
    void Enter(State state) {
        if (state == kNoChart) return;
        MakeChart(4, 3);
        if (state == kLocked) {
            Win().stitch.chartInfo.password.AssignText("secret");
            Win().stitch.chartInfo.cloth.lastSaverId = 12345;
            Win().SetDocumentState(YMyWin::kStateLocked, false);
        } else if (state == kReadOnly) {
            Win().SetDocumentState(YMyWin::kStateReadOnly, false);
        }
        Pump();
    }
};

// The fixture with a fake print system; the preview goes before it.
template <class Base> class WithPrinting : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        printing_.emplace();
    }
    void TearDown() override {
        // Win comes from a base that depends on the template parameter, so it is found only
        // through this.
        this->Win().previewHolder.Destroy();
        printing_.reset();
        Base::TearDown();
    }
    // Optional, so that its life begins and ends inside SetUp and TearDown, while the window
    // exists.
    std::optional<printtest::FakePrinting> printing_;
};

} // namespace commandtest
