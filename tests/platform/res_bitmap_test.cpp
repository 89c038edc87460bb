/*
 * Checks bitmap loading through the Win32-style calls. The fixture registers the test resource
 * table before each test; the tests then look pictures up by name or number, read size and colours
 * back through a memory DC, and check the error a failed lookup leaves.
 */
#include "platform/wingdi.h"
#include "platform/winres.h"

#include <gtest/gtest.h>

namespace yplat {
const EmbeddedResource* TestResources(std::size_t& count);
}

namespace {

const HINSTANCE kProgram = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x800000001));

class BitmapResource : public ::testing::Test {
protected:
    void SetUp() override {
        std::size_t count = 0;
        const yplat::EmbeddedResource* table = yplat::TestResources(count);
        yplat::RegisterEmbeddedResources(table, count);
    }
};

TEST_F(BitmapResource, LoadsTheNamedPictureWithItsSizeAndColours) {
    HBITMAP bitmap = LoadBitmapA(kProgram, "idb_test");
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF expected[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                     {RGB(255, 255, 255), RGB(0, 0, 0), RGB(10, 20, 30)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), expected[y][x]) << x << "," << y;
    // The bitmap is taken out of the DC before either is deleted, as GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(BitmapResource, MissingNamesAndOtherKindsGiveNull) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(kProgram, "IDB_NONE"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadBitmapW(kProgram, MAKEINTRESOURCEW(20001)), nullptr) << "an icon is no bitmap";
    // The name exists for kProgram, so the null result here comes from the null instance alone.
    EXPECT_EQ(LoadBitmapA(nullptr, "IDB_TEST"), nullptr);
}

} // namespace
