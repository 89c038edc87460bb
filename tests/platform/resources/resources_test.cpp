/*
 * Tests the resource lookups behind LoadImage, LoadIcon, LoadCursor and LoadBitmap, from finding
 * the entry to the decoded pixels. Tests on the ResourceTest fixture see the test table laid over
 * the program's own resources while the ScopedResources object lives; the others use the program's
 * own icons, the cursor library, system images, raw bytes or a table they hold themselves. Icon
 * and cursor handles are turned back into pixels with IconImageOf, and bitmaps are read through a
 * memory DC. What is shared and what the caller must free is checked along the way.
 */
#include "platform/headless.h"
#include "platform/wingdi.h"
#include "platform/winres.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

#include "ytest_resources.h"

#include <optional>
#include <vector>

namespace yplat {
const EmbeddedResource* TestResources(std::size_t& count);
const EmbeddedResource* ProgramResources(std::size_t& count);
} // namespace yplat

namespace {

// The instance the tests pass to reach the program's resources. In the Load calls a null instance
// asks for system images instead.
const HINSTANCE kProgram = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x800000001));

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::size_t count = 0;
        const yplat::EmbeddedResource* table = yplat::TestResources(count);
        resources_.emplace(table, count);
    }
    void TearDown() override { resources_.reset(); }

private:
    // Optional because the scope needs the table and its count, which are fetched only in SetUp.
    // Resetting it in TearDown ends the registration before the next test starts.
    std::optional<ytest::ScopedResources> resources_;
};

TEST(ResourceLibrary, OnlyTheCursorLibraryLoadsAndItHoldsCursorsOnly) {
    HMODULE library = LoadLibraryA("YRT0900.DLL");
    ASSERT_NE(library, nullptr);
    // Letter case, a folder in either slash style and a missing extension make no difference: each
    // spelling leads to the module already loaded and adds one to its count.
    for (const char16_t* name : {u"yrt0900.dll", u"C:\\Program\\YRT0900.DLL", u"/opt/x/Yrt0900"})
        EXPECT_EQ(LoadLibraryW(name), library) << "one module, counted";
    // Another name, another extension, an empty name and a trailing slash must not match. These
    // failed loads add nothing to the count that is run down below.
    for (const char* name : {"OTHER.DLL", "YRT0900.EXE", "", "YRT0900.DLL/"}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    HANDLE pencil = LoadImageA(library, "idc_pencil", IMAGE_CURSOR, 0, 0, LR_SHARED);
    ASSERT_NE(pencil, nullptr);
    EXPECT_EQ(LoadCursorA(library, "IDC_PENCIL"), pencil);
    EXPECT_EQ(LoadCursorA(kProgram, "IDC_PENCIL"), nullptr) << "the program has no such cursor";
    EXPECT_EQ(LoadIconW(library, MAKEINTRESOURCEW(20001)), nullptr) << "nor the library icons";
    EXPECT_EQ(LoadBitmapA(library, "IDB_BITMAP1"), nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(library, "Anything"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    // One LoadLibraryA and three LoadLibraryW calls succeeded, which makes four references. The
    // fourth FreeLibrary drops the last one, so the module is gone for the calls that follow.
    for (int load = 0; load < 4; ++load)
        EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(LoadImageA(library, "IDC_PENCIL", IMAGE_CURSOR, 0, 0, 0), nullptr)
        << "freed as often as loaded: gone";
    EXPECT_FALSE(FreeLibrary(library));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetProcAddress(nullptr, "Anything"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ResourceLibrary, LibraryCursorShowsItsOwnPixelsAndHotSpot) {
    HMODULE library = LoadLibraryA("YRT0900.DLL");
    ASSERT_NE(library, nullptr);
    // Saved so that the earlier cursor can be shown again before the library holding the pencil is
    // freed.
    const HCURSOR before = GetCursor();
    SetCursor(LoadCursorA(library, "IDC_PENCIL"));
    POINT hotspot{};
    SIZE size{};
    ASSERT_TRUE(yplat::headless::ShownCursorImage(&hotspot, &size));
    EXPECT_EQ(hotspot.x, 1);
    EXPECT_EQ(hotspot.y, 30);
    EXPECT_EQ(size.cx, 32);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_FALSE(yplat::headless::ShownCursorImage(nullptr, nullptr)) << "a standard shape";
    SetCursor(before);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST(ResourceLibrary, IconImageOfTheSizeAskedForIsPicked) {
    struct Case {
        int asked;
        int picked;
    };
    // The cases fit one rule: the smallest picture at least as big as asked for, or the biggest
    // when none is. With 16, 32, 48 and 256 to choose from, 20 gives 32, 100 gives 256 and 300
    // falls back to 256. Asking for 0 gives the biggest.
    for (const Case& c :
         {Case{16, 16}, Case{32, 32}, Case{48, 48}, Case{256, 256}, Case{20, 32}, Case{40, 48},
          Case{100, 256}, Case{300, 256}, Case{8, 16}, Case{0, 256}}) {
        const yplat::EmbeddedResource* icon = yplat::FindModuleResource(
            kProgram, yplat::ResourceKind::Icon, MAKEINTRESOURCEW(20002), c.asked);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, c.picked) << "asked " << c.asked;
    }
    HICON icon = LoadIconW(kProgram, MAKEINTRESOURCEW(20002));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(yplat::IconImageOf(icon)->width, 32);
    HANDLE small = LoadImageW(kProgram, MAKEINTRESOURCEW(20002), IMAGE_ICON, 16, 16, 0);
    ASSERT_NE(small, nullptr);
    const yplat::EmbeddedResource* sixteen =
        yplat::FindModuleResource(kProgram, yplat::ResourceKind::Icon, MAKEINTRESOURCEW(20002), 16);
    // The 16-pixel entry is decoded directly to get pixels to compare with. A bigger picture
    // scaled down would pass a check of the width, but not one of the pixels.
    yplat::DecodedImage drawn;
    ASSERT_TRUE(yplat::DecodePng(sixteen->bytes, sixteen->size, drawn));
    EXPECT_EQ(yplat::IconImageOf(static_cast<HICON>(small))->pixels, drawn.pixels)
        << "the 16-pixel drawing, not a reduced bigger one";
    DestroyIcon(static_cast<HICON>(small));
    // Size 0 without LR_DEFAULTSIZE means the picture's own size, so the biggest picture comes
    // back rather than the 32 pixels LoadIcon gives.
    HANDLE whole = LoadImageW(kProgram, MAKEINTRESOURCEW(20002), IMAGE_ICON, 0, 0, 0);
    EXPECT_EQ(yplat::IconImageOf(static_cast<HICON>(whole))->width, 256);
    DestroyIcon(static_cast<HICON>(whole));
}

TEST(StandardImages, SystemCursorsAndIconsAreSharedHandles) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorW(nullptr, IDC_IBEAM), arrow);
    auto image = yplat::IconImageOf(arrow);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->cursor);
    // This is the number behind IDC_ARROW. IDI_APPLICATION has the same number, so the checks
    // below tell the two images apart by their handles and the cursor flag.
    EXPECT_EQ(image->systemId, 32512);
    EXPECT_TRUE(DestroyCursor(arrow));
    EXPECT_EQ(yplat::IconImageOf(arrow), image) << "shared cursors outlive DestroyCursor";
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, arrow);
    EXPECT_FALSE(yplat::IconImageOf(icon)->cursor);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, "IDC_HAND_OPEN"), nullptr);
}

TEST_F(ResourceTest, IconByNumberDecodesPremultipliedPixels) {
    HANDLE loaded = LoadImageW(kProgram, MAKEINTRESOURCEW(20001), IMAGE_ICON, 0, 0, 0);
    ASSERT_NE(loaded, nullptr);
    auto image = yplat::IconImageOf(static_cast<HICON>(loaded));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 4);
    ASSERT_EQ(image->height, 4);
    // Pixels are 0xAARRGGBB with the colours already multiplied by alpha. Alpha 0x80 is 128 and
    // blue 0x64 is 100, so a plain blue of 200 fits: 200 * 128 / 255 is about 100.
    EXPECT_EQ(image->pixels[0], 0x80000064u) << "half-transparent blue, premultiplied";
    // Pixels lie row by row, so this is index 6 of the 4-pixel-wide picture. Alpha is full here,
    // which leaves the colours as they were.
    EXPECT_EQ(image->pixels[1 * 4 + 2], 0xFF783CC8u) << "x 2, y 1: R 120, G 60, B 200";
    EXPECT_NE(LoadImageW(kProgram, MAKEINTRESOURCEW(20001), IMAGE_ICON, 0, 0, 0), loaded)
        << "not shared";
    // An icon loaded without LR_SHARED really goes when destroyed: its image can no longer be
    // found and a second destroy fails, unlike the shared arrow cursor above.
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(loaded)));
    EXPECT_EQ(yplat::IconImageOf(static_cast<HICON>(loaded)), nullptr);
    EXPECT_FALSE(DestroyIcon(static_cast<HICON>(loaded)));
}

TEST_F(ResourceTest, IconByNumberTextAndDefaultSize) {
    HICON icon = LoadIconW(kProgram, u"#20001");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(kProgram, MAKEINTRESOURCEW(20001)), icon) << "LoadIcon shares";
    // The picture in the table is 4 pixels wide; LoadIcon scales it to the standard 32.
    EXPECT_EQ(yplat::IconImageOf(icon)->width, 32);
    HANDLE big = LoadImageA(kProgram, MAKEINTRESOURCEA(20001), IMAGE_ICON, 8, 8, LR_SHARED);
    auto image = yplat::IconImageOf(static_cast<HICON>(big));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 8);
    // The 4 x 4 picture is doubled to 8 x 8, so each source pixel covers two columns and two rows.
    // Pixel x 5, y 3 comes from x 5 / 2 = 2, y 3 / 2 = 1, the one checked in the test before.
    EXPECT_EQ(image->pixels[3 * 8 + 5], 0xFF783CC8u) << "scaled by repeating pixels";
}

TEST_F(ResourceTest, CursorByNameCarriesItsHotSpot) {
    HANDLE cursor = LoadImageA(kProgram, "idc_test_grab", IMAGE_CURSOR, 0, 0, LR_SHARED);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursorW(kProgram, u"IDC_TEST_GRAB"), cursor);
    auto image = yplat::IconImageOf(static_cast<HICON>(cursor));
    EXPECT_TRUE(image->cursor);
    EXPECT_EQ(image->hotspot.x, 1);
    EXPECT_EQ(image->hotspot.y, 2);
    // The pixel under the hot spot, x 1, y 2 in a row length of 4, is opaque red. This ties the
    // hot spot to the drawing.
    EXPECT_EQ(image->pixels[2 * 4 + 1], 0xFFFF0000u);
    HANDLE doubled = LoadImageW(kProgram, u"IDC_TEST_GRAB", IMAGE_CURSOR, 8, 8, 0);
    // The hot spot is scaled with the picture: at twice the size, y moves from 2 to 4. Left at 2
    // it would point at a different part of the drawing.
    EXPECT_EQ(yplat::IconImageOf(static_cast<HICON>(doubled))->hotspot.y, 4);
    DestroyCursor(static_cast<HCURSOR>(doubled));
}

TEST_F(ResourceTest, MissingWrongKindAndBrokenResourcesFail) {
    EXPECT_EQ(LoadImageW(kProgram, u"IDC_TEST_GRAB", IMAGE_ICON, 0, 0, 0), nullptr)
        << "a cursor is no icon";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadIconW(kProgram, MAKEINTRESOURCEW(20999)), nullptr);
    EXPECT_EQ(LoadIconW(kProgram, u"BROKEN"), nullptr);
    EXPECT_EQ(LoadImageW(kProgram, MAKEINTRESOURCEW(20001), IMAGE_BITMAP, 0, 0, 0), nullptr);
    // The error is about the kind asked for, not about a name that is missing; bitmaps come
    // through LoadBitmap.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    // The entry is in the table, so the LoadIconW failure above comes from its contents and not
    // from the lookup. The lower-case name finds it too.
    EXPECT_NE(yplat::FindEmbeddedResource(yplat::ResourceKind::Icon, u"broken"), nullptr);
}

// The colours of a bitmap, row by row, read through a memory DC.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The DC only borrows the bitmap. The previous object goes back in before the DC is deleted,
    // which leaves the caller free to delete the bitmap.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, previous);
    DeleteDC(dc);
    return pixels;
}

// IDB_TEST is an RGBA picture, 301 an RGB one.
TEST_F(ResourceTest, BitmapByNameIsAScreenBitmapWithTheImagePixels) {
    HBITMAP bitmap = LoadBitmapA(kProgram, "idb_test");
    ASSERT_NE(bitmap, nullptr);
    BITMAP record{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmWidth, 3);
    EXPECT_EQ(record.bmHeight, 2);
    EXPECT_EQ(record.bmBitsPixel, 32);
    EXPECT_EQ(PixelsOf(bitmap, 3, 2),
              (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                     RGB(255, 255, 255), RGB(0, 0, 0), RGB(10, 20, 30)}));
    // Bitmaps are not shared as LoadIcon's icons are, so each handle needs its own DeleteObject.
    HBITMAP again = LoadBitmapW(kProgram, u"IDB_TEST");
    EXPECT_NE(again, bitmap) << "every load is a new bitmap";
    EXPECT_TRUE(DeleteObject(again));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(ResourceTest, BitmapByNumberBlitsIntoAnotherBitmap) {
    HBITMAP bitmap = LoadBitmapW(kProgram, MAKEINTRESOURCEW(301));
    ASSERT_NE(bitmap, nullptr);
    HBITMAP byText = LoadBitmapW(kProgram, u"#301");
    EXPECT_NE(byText, nullptr) << "\"#301\" names number 301";
    DeleteObject(byText);
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    ASSERT_NE(oldSource, nullptr);
    HBITMAP canvas = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ oldTarget = SelectObject(target, canvas);
    // The 2 x 2 picture lands at x 1, y 2 of the 4 x 4 canvas, so source pixel 0,0 shows at 1,2
    // and source pixel 1,1 at 2,3. The canvas corner 0,0 lies outside the copied area and must
    // stay black.
    ASSERT_TRUE(BitBlt(target, 1, 2, 2, 2, source, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target, 1, 2), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(target, 2, 2), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(target, 1, 3), RGB(7, 8, 9));
    EXPECT_EQ(GetPixel(target, 2, 3), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(target, 0, 0), RGB(0, 0, 0));
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(canvas);
    DeleteObject(bitmap);
}

TEST_F(ResourceTest, MissingBitmapsFail) {
    struct Case {
        HINSTANCE instance;
        LPCWSTR wide;
        LPCSTR ansi;
    };
    const Case cases[] = {
        {kProgram, u"IDB_NONE", "IDB_NONE"},
        {kProgram, MAKEINTRESOURCEW(302), MAKEINTRESOURCEA(302)},
        {kProgram, MAKEINTRESOURCEW(20001), MAKEINTRESOURCEA(20001)}, // an icon, not a bitmap
        {kProgram, u"BROKEN", "BROKEN"},
        {kProgram, nullptr, nullptr},
        {nullptr, MAKEINTRESOURCEW(32754), MAKEINTRESOURCEA(32754)}, // no system bitmaps
        {nullptr, u"IDB_TEST", "IDB_TEST"},
    };
    for (const Case& c : cases) {
        // The trace gives the index of the case, because a name may be null or a number in pointer
        // form and so cannot be printed as text.
        SCOPED_TRACE(&c - cases);
        SetLastError(0);
        EXPECT_EQ(LoadBitmapW(c.instance, c.wide), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
        // Cleared again so that the error left by the wide call cannot pass for one set by the
        // ANSI call.
        SetLastError(0);
        EXPECT_EQ(LoadBitmapA(c.instance, c.ansi), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
}

TEST(PngDecoding, RejectsWhatIsNotAPng) {
    yplat::DecodedImage image;
    // The bytes start as a PNG does, with the signature and the length and name of the header
    // chunk, but end there. A decoder that looked at the signature alone would accept them.
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    EXPECT_FALSE(yplat::DecodePng(junk, sizeof(junk), image));
    EXPECT_FALSE(yplat::DecodePng(nullptr, 0, image));
}

TEST(ResourceTables, ATableTakenAwayNoLongerHidesTheProgramsOwn) {
    // Looks the icon up afresh on each call, so the answers before, during and after the
    // registration can be compared.
    const auto find = [] {
        return yplat::FindEmbeddedResource(yplat::ResourceKind::Icon, MAKEINTRESOURCEW(20001));
    };
    std::size_t count = 0;
    const yplat::EmbeddedResource* table = yplat::TestResources(count);
    {
        const ytest::ScopedResources resources(table, count);
        ASSERT_NE(find(), nullptr);
        EXPECT_EQ(find()->width, 4) << "the test's icon comes first";
    }
    // Kept as a pointer, so the last check asks for the very same entry and not merely one of
    // equal size.
    const yplat::EmbeddedResource* own = find();
    ASSERT_NE(own, nullptr);
    EXPECT_GT(own->width, 4) << "the program's icon again";
    yplat::UnregisterEmbeddedResources(yplat::ProgramResources(count));
    EXPECT_EQ(find(), own) << "the program's table stays";
}

} // namespace
