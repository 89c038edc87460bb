// A back end without a display: a fixed screen, natives kept as records, input
// injected by tests, a virtual clock that moves only when told to or when the
// GUI thread would wait for a timer. Included only inside platform/.
#pragma once

#include "platform/backend.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace yplat {

class HeadlessBackend : public Backend {
public:
    struct Native {
        NativeKind kind = NativeKind::TopLevel;
        RECT rect{};
        bool visible = false;
        std::u16string title;
        bool imeEnabled = true;
    };
    struct MessageBoxRecord {
        std::u16string text;
        std::u16string caption;
        UINT type = 0;
        int answer = 0;
    };

    SIZE ScreenSize() override { return screen_; }
    RECT WorkArea() override { return workArea_; }
    FrameMetrics Metrics() override { return FrameMetrics{}; }
    int CreateNative(NativeKind kind, const RECT& screenRect) override;
    void DestroyNative(int id) override;
    void ConfigureNative(int id, const RECT& screenRect, bool visible) override;
    void SetNativeTitle(int id, const std::u16string& title) override;
    void RestackNatives(const std::vector<int>& topFirst) override { stacking_ = topFirst; }
    void Present(int, const Surface&, const RECT&) override { ++presents_; }
    void SetCursorShape(CursorShape shape) override {
        cursor_ = shape;
        cursorImage_.reset();
    }
    void SetCursorImage(const std::shared_ptr<const IconImage>& image) override {
        cursor_ = CursorShape::Arrow;
        cursorImage_ = image;
    }
    void WarpPointer(POINT) override {}
    void SetImeEnabled(int id, bool on) override;
    void FocusNative(int id) override { focusedNative_ = id; }
    bool NextEvent(BackendEvent* event) override;
    void Wait(DWORD timeoutMs) override;
    void Wake() override;
    ULONGLONG NowMs() override;
    int MessageBox(const std::u16string& text, const std::u16string& caption, UINT type) override;
    void SessionEndAnswered(bool allowed) override { sessionEndAnswer_ = allowed; }
    bool RestoresMinimized() override { return restoresMinimized_; }
    bool MoveNativeByPointer(int, POINT start) override {
        if (movesNatives_) movesTaken_.push_back(start);
        return movesNatives_;
    }

    // Test side.
    void Push(BackendEvent event); // stamps the time
    void Advance(DWORD ms);
    void SetScreen(SIZE screen, RECT workArea) {
        screen_ = screen;
        workArea_ = workArea;
    }
    void QueueMessageBoxAnswer(int answer) { answers_.push_back(answer); }
    void SetRestoresMinimized(bool on) { restoresMinimized_ = on; }
    void SetMovesNatives(bool on) { movesNatives_ = on; }
    const std::vector<POINT>& MovesTaken() const { return movesTaken_; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    CursorShape Cursor() const { return cursor_; }
    // The image of a cursor of its own pixels while one shows, else null.
    const IconImage* CursorImage() const { return cursorImage_.get(); }
    const Native* FindNative(int id) const;
    const std::vector<int>& Stacking() const { return stacking_; }
    int FocusedNative() const { return focusedNative_; }
    bool SessionEndAnswer() const { return sessionEndAnswer_; }

private:
    SIZE screen_{1280, 1024};
    RECT workArea_{0, 0, 1280, 984};
    std::map<int, Native> natives_;
    int nextNative_ = 1;
    std::vector<int> stacking_;
    CursorShape cursor_ = CursorShape::Arrow;
    std::shared_ptr<const IconImage> cursorImage_;
    int focusedNative_ = 0;
    int presents_ = 0;
    bool sessionEndAnswer_ = false;
    bool restoresMinimized_ = true;
    bool movesNatives_ = false;
    std::vector<POINT> movesTaken_; // where each move handed over began
    std::deque<int> answers_;
    std::vector<MessageBoxRecord> boxes_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<BackendEvent> events_;
    bool woken_ = false;
    ULONGLONG now_ = 0;
};

// The headless back end when it is the one in use, else null.
HeadlessBackend* ActiveHeadless();

} // namespace yplat
