// Preview/Print: the finished picture rendered for the print body, the chart
// preview in the main window's place, and its closing.
#include "app/ymywin.h"

#include "controls/ymenu.h"
#include "window/ymouseevent.h"

#include <new>

namespace {

constexpr int kColNameSort = YMyWin::kColName;

// The menu item and the toolbar button are switched together so that they cannot disagree.
void EnablePreview(YMyWin& win, bool on) {
    win.MenuBar().SetItemState(YMenu::kStateEnable, YMyWin::kCmdPreview, on ? 1 : 0);
    win.mainToolBar.SetButtonState(on ? 1 : 0, YToolBar::kTypeEnabled, YMyWin::kCmdPreview);
}

// The zoom of the larger side in picture pixels.
int ZoomOfSide(int side) {
    if (side > 200) return 4;
    if (side > 150) return 6;
    if (side > 100) return 8;
    return 10;
}

} // namespace

// Starts from the zoom for the larger side and lowers it until the picture fits kMaxPreviewPixels,
// but not below 1.
int YMyWin::PreviewZoom(int width, int height) {
    int z = ZoomOfSide(width > height ? width : height);
    // Counted in 64 bits, as the product of both sides and the squared zoom can exceed an int. A
    // 300 by 200 picture at zoom 4 has 960,000 pixels.
    const auto pixels = [&](std::int64_t zoom) {
        return std::int64_t{width} * zoom * std::int64_t{height} * zoom;
    };
    while (z > 1 && pixels(z) > kMaxPreviewPixels)
        --z;
    return z;
}

void YMyWin::PreviewChart() {
    WriteBackFloating();
    YCursor_SetWait();
    EnablePreview(*this, false);
    RecountStitches();
    colorList.SortShown(kColNameSort, 1, true);
    stitch.commentLines = commentEdit.GetLineCount();
    // Without memory for the picture the pointer stays null, the rendering is skipped and the
    // preview still opens.
    if (!stitch.finishedImage) stitch.finishedImage = new (std::nothrow) YDIB;
    if (stitch.finishedImage) {
        const YSize size = stitch.GetImageSize();
        RenderChart(*stitch.finishedImage, PreviewZoom(size.width, size.height), true, true);
    }
    // A failed creation must give back the cursor and the command, both changed above.
    if (!previewHolder.Create(this, kIdPreview)) {
        YCursor_SetArrow();
        EnablePreview(*this, true);
        return;
    }
    YPreviewQXE* preview = previewHolder.Get();
    preview->PrepareForChart(&printBody, stitch.chartInfo.cloth);
    YCursor_SetArrow();
    preview->Open();
}

void YMyWin::PreviewClosed() {
    delete stitch.finishedImage;
    stitch.finishedImage = nullptr;
    if (YPreviewQXE* preview = previewHolder.Get()) preview->StoreInFabric(stitch.chartInfo.cloth);
    // The destruction is posted, so the preview object still exists when this method returns;
    // DestroyPreview releases it.
    YWin0_PostCommand(this, kCodePreviewDestroy, this, kIdPreview);
    EnablePreview(*this, true);
}

void YMyWin::DestroyPreview() {
    previewHolder.Destroy();
}
