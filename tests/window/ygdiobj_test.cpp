/*
 * Checks the wrappers around GDI pens, brushes, fonts and bitmaps, mostly by reading a counter
 * before a step and comparing it afterwards. The live count shows handles left behind, the created
 * count shows how many were made, and the error log count shows which failures are reported. These
 * counters, the shared pens and the at-exit chain outlive a single test, so the tests compare
 * against a baseline instead of fixed totals. The last test frees the shared pens through the
 * chain and sets them up again before it ends.
 */
#include "foundation/yerrorlog.h"
#include "foundation/ystr.h"
#include "gdifixture.h"
#include "platform/winres.h"
#include "window/yatexit.h"
#include "window/ybitmap.h"
#include "window/ygdiobj.h"
#include "ytest_resources.h"

#include <fstream>
#include <string>
#include <vector>

namespace yplat {
const EmbeddedResource* WindowTestResources(std::size_t& count);
}

namespace {

using gditest::Canvas;

YStr GdiStr(const char* text) {
    YStr s;
    s.SetCStr(text);
    return s;
}

// Reads the log from its start on each call and keeps the last line that is not empty. If the log
// cannot be opened the result is an empty string, which makes the searches for an error code fail.
std::string LastLogLine() {
    YStr path;
    YErrorLog_GetPath(path);
    std::ifstream in(path.CStr());
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

TEST(GdiObjects, GreysBlackAndWhiteUseStockOrSharedObjects) {
    YGDI_InitShared();
    // Read after the shared pens exist, so that making them does not look like a leak in the loop.
    const int live = YGDI_LiveObjects();
    HGDIOBJ firstPen = nullptr;
    for (int i = 0; i < 3000; ++i) {
        YPen pen(1, 0x808080);
        YBrush brush(0x808080);
        EXPECT_FALSE(pen.Owns());
        EXPECT_FALSE(brush.Owns());
        if (!firstPen) firstPen = pen.Handle();
        EXPECT_EQ(pen.Handle(), firstPen);
        EXPECT_EQ(brush.Handle(), GetStockObject(GRAY_BRUSH));
    }
    EXPECT_EQ(YGDI_LiveObjects(), live);
    const struct {
        COLORREF colour;
        int brushStock;
    } stock[] = {{0x000000, BLACK_BRUSH},
                 {0x404040, DKGRAY_BRUSH},
                 {0xC0C0C0, LTGRAY_BRUSH},
                 {0xFFFFFF, WHITE_BRUSH}};
    for (const auto& s : stock) {
        YBrush brush(s.colour);
        EXPECT_EQ(brush.Handle(), GetStockObject(s.brushStock)) << std::hex << s.colour;
        EXPECT_EQ(brush.Color(), s.colour);
    }
    // The temporaries live until the end of the full expression, so the handles are compared
    // before the destructors run.
    EXPECT_EQ(YPen(1, 0).Handle(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(YPen(1, 0xFFFFFF).Handle(), GetStockObject(WHITE_PEN));
    EXPECT_EQ(YPen().Handle(), GetStockObject(NULL_PEN));
    EXPECT_EQ(YBrush().Handle(), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(YFont().Handle(), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(YGDI_LiveObjects(), live);
}

TEST(GdiObjects, OtherPensAndBrushesAreCreatedAndCounted) {
    const int live = YGDI_LiveObjects();
    const int created = YGDI_CreatedObjects();
    {
        YPen wideBlack(2, 0);
        YBrush teal(RGB(0, 128, 128));
        EXPECT_TRUE(wideBlack.Owns());
        EXPECT_NE(wideBlack.Handle(), GetStockObject(BLACK_PEN));
        EXPECT_EQ(GetObjectType(wideBlack.Handle()), static_cast<DWORD>(OBJ_PEN));
        EXPECT_TRUE(teal.ReselectPending());
        EXPECT_EQ(YGDI_LiveObjects(), live + 2);
        // Re-creating releases the old handle first.
        teal.Create(RGB(1, 2, 3));
        EXPECT_EQ(YGDI_LiveObjects(), live + 2);
    }
    EXPECT_EQ(YGDI_LiveObjects(), live);
    // Three creations: the wide pen, the teal brush and its replacement. Releasing a handle does
    // not lower this count.
    EXPECT_EQ(YGDI_CreatedObjects(), created + 3);
}

TEST(GdiObjects, AFailedDeletionIsLoggedAndTheHandleForgotten) {
    YPen pen(3, RGB(9, 9, 9));
    // Taken while the pen still exists, so an equal count after Release shows that a failed
    // deletion leaves the handle counted as live.
    const int live = YGDI_LiveObjects();
    const int logged = YErrorLog_Count();
    ASSERT_TRUE(DeleteObject(pen.Handle())); // gone behind the object's back
    pen.Release();
    EXPECT_EQ(pen.Handle(), nullptr);
    // Ownership stays true with a null handle, so Owns does not tell whether there is a handle.
    EXPECT_TRUE(pen.Owns());
    EXPECT_EQ(YGDI_LiveObjects(), live);
    EXPECT_EQ(YErrorLog_Count(), logged + 1);
    EXPECT_NE(LastLogLine().find("ERR:8193:ygdiobj:"), std::string::npos) << LastLogLine();
}

TEST(GdiObjects, FontsTakeArialAndANegativePixelHeight) {
    YFont font(YStr(), 14);
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(font.Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Arial");
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(lf.lfQuality, CLEARTYPE_QUALITY);
    EXPECT_EQ(lf.lfWeight, FW_DONTCARE);
    EXPECT_EQ(font.Slot(), YDC::kSlotFont);
}

TEST(GdiObjects, LongFaceNamesAreCutInsideTheField) {
    LOGFONTW lf;
    YLogFont_Init(&lf);
    // Filling the field with a visible character makes a missing terminator show up in the
    // comparison below.
    for (WCHAR& c : lf.lfFaceName)
        c = u'#';
    YLogFont_SetFace(GdiStr("An Extraordinarily Long Face Name Of Forty Units"), &lf);
    // The name is cut to 31 characters, which leaves the last of the field's 32 units for the
    // terminator.
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"An Extraordinarily Long Face Na");
    YLogFont_SetFace(GdiStr("Tahoma"), &lf);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
}

TEST(GdiObjects, MonochromeCompatibleAndLoadedBitmaps) {
    std::size_t count = 0;
    const yplat::EmbeddedResource* table = yplat::WindowTestResources(count);
    const ytest::ScopedResources resources(table, count);
    Canvas canvas(4, 4);
    YBitmap mono;
    EXPECT_TRUE(mono.CreateMono(8, 4));
    BITMAP bm{};
    GetObjectW(mono.Handle(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(mono.Width(), 8);
    YBitmap compatible;
    EXPECT_TRUE(compatible.CreateCompatible(&canvas.dc, 5, 6));
    GetObjectW(compatible.Handle(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(compatible.Height(), 6);
    YBitmap loaded;
    EXPECT_TRUE(loaded.Load("IDB_TEST"));
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_TRUE(loaded.Owns());

    const int logged = YErrorLog_Count();
    // The object still holds the 3 by 2 bitmap here, so the zero width below shows that a failed
    // load drops the old one.
    EXPECT_FALSE(loaded.Load("IDB_MISSING"));
    EXPECT_EQ(YErrorLog_Count(), logged) << "a failed load is not logged";
    EXPECT_EQ(loaded.Width(), 0);
    EXPECT_FALSE(mono.CreateMono(-5, 4));
    EXPECT_EQ(mono.Width(), 0);
    EXPECT_FALSE(compatible.CreateCompatible(nullptr, 5, 5));
    // The two new entries come from the negative width and the null device context.
    EXPECT_EQ(YErrorLog_Count(), logged + 2);
    EXPECT_NE(LastLogLine().find("ERR:8196:ybitmap:"), std::string::npos) << LastLogLine();
}

// Points at a local vector of the test below and is null otherwise, so the probe can run without a
// log.
std::vector<std::string>* chainLog = nullptr;
YAtExitLink probeLink;
// Leave is called only when Enter reported a registration, and the entry records whether the
// shared pens still existed at that moment.
bool ProbeRelease() {
    const bool registered = probeLink.Enter();
    if (chainLog) chainLog->push_back(YGDI_SharedReady() ? "probe(shared alive)" : "probe");
    if (registered) probeLink.Leave();
    return true;
}

TEST(GdiObjects, SharedPensAreReleasedThroughTheAtExitChainInOrder) {
    // Empties the chain first, so that the probe is registered ahead of the shared pens.
    YAtExitChain_Run();
    EXPECT_FALSE(YGDI_SharedReady());
    std::vector<std::string> log;
    chainLog = &log;
    probeLink.Register(ProbeRelease);
    {
        // Constructing the memory context brings the shared pens back, which puts their release
        // function at the head of the chain.
        YMemDC dc(static_cast<YDC*>(nullptr));
        EXPECT_TRUE(YGDI_SharedReady());
    }
    EXPECT_EQ(YAtExitChain_Head(), &YGDI_FreeShared);
    YAtExitChain_Run();
    EXPECT_FALSE(YGDI_SharedReady());
    // Registered first, released first: the shared pens still existed then.
    EXPECT_EQ(log, (std::vector<std::string>{"probe(shared alive)"}));
    // Cleared before the vector goes out of scope, because a later run of the chain could
    // otherwise write through a dangling pointer.
    chainLog = nullptr;
    YGDI_InitShared();
    EXPECT_EQ(YPen(1, 0xC0C0C0).Owns(), false);
}

} // namespace
