// Image filters: colour division, colour picking, nearest-colour replacement,
// exact replacement and resampling, with progress reported to an owner window.
//
// Progress is WM_COMMAND to the owner with the command id in the low word and
// 201 (begin), 0 to 100 (percent) or 202 (end) in the high word, each followed
// by a pump that keeps the window painted: while a filter runs only paint and
// timer messages are dispatched, input is dropped, and every other message
// (a close, a posted command) is held and posted again when the filter ends.
// A filter started while another runs is refused.
#pragma once

#include "foundation/ygeom.h"
#include "imaging/ycoltable.h"
#include "window/ydib.h"

#include <cstdint>

class YWin0;

constexpr int kImageFilterProgressId = 21006;
constexpr int kImageFilterBegin = 201;
constexpr int kImageFilterEnd = 202;

class YImageFilter {
public:
    explicit YImageFilter(YWin0* owner = nullptr);
    virtual ~YImageFilter();

    virtual void Reset();
    virtual bool Query();
    virtual bool Run(YDIB* picture);
    virtual bool Run(YDIB* target, const YRect& targetRect, const YDIB& source,
                     const YRect& sourceRect);

    void ProgressBegin();
    void Progress(int percent);
    void ProgressEnd();
    // True while a filter runs.
    static bool IsRunning();

    YWin0* owner = nullptr;
    int commandId = kImageFilterProgressId;
    int errorCode = 0; // 1 when a picture handed to a filter has no pixels
    int reserved = 1;
    bool beginEnd = true;
    bool percentage = true;

    // Marks a filter as running for its lifetime; Refused() when another one already is.
    class Running {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        bool Refused() const { return refused_; }

    private:
        bool refused_;
    };

protected:
    // False with error code 1 when the picture has no pixels.
    bool HasPixels(const YDIB& picture);
    void Notify(int code);
};

// Colour division of a 24-bit picture into 2^levels colours.
class YImageFilter_DivC : public YImageFilter {
public:
    using YImageFilter::Run;
    using YImageFilter::YImageFilter;
    bool Run(const YDIB& picture, int levels, YColTableList* out);
};

// Appends the picture's colours farther than 80 from every listed colour.
class YImageFilter_PickCol : public YImageFilter {
public:
    using YImageFilter::Run;
    using YImageFilter::YImageFilter;
    bool Run(YColTableList* list, const YDIB& picture);
};

// Every target pixel becomes the list colour nearest to the source pixel.
class YImageFilter_ReplaceC : public YImageFilter {
public:
    using YImageFilter::Run;
    using YImageFilter::YImageFilter;
    bool Run(YDIB* target, const YDIB& source, const YColTableList& list);
};

// Every pixel whose raw value is `find` gets `set`.
class YImageFilter_Replace : public YImageFilter {
public:
    using YImageFilter::Run;
    using YImageFilter::YImageFilter;
    bool Run(YDIB* picture) override;
    std::int32_t find = 0;
    std::int32_t set = 0;
};

// Resampling of inclusive rectangles: a copy, Demagnify or Enlarge.
class YImageFilter_Resize : public YImageFilter {
public:
    using YImageFilter::Run;
    using YImageFilter::YImageFilter;
    bool Run(YDIB* target, const YRect& targetRect, const YDIB& source,
             const YRect& sourceRect) override;
};

class YImageFilter_Demagnify : public YImageFilter {
public:
    using YImageFilter::Run;
    using YImageFilter::YImageFilter;
    bool Run(YDIB* target, const YRect& targetRect, const YDIB& source,
             const YRect& sourceRect) override;
};

class YImageFilter_Enlarge : public YImageFilter {
public:
    using YImageFilter::Run;
    using YImageFilter::YImageFilter;
    bool Run(YDIB* target, const YRect& targetRect, const YDIB& source,
             const YRect& sourceRect) override;
};

// True when some pixel's colour (palettes resolved) is the colour.
bool YDIB_HasColor(const YDIB& picture, COLORREF colour);
// Copies the inclusive source rectangle to the target at (tx, ty); indices of
// 1-, 4- and 8-bit sources become colours.
void YDIB_CopyRect(YDIB* target, int tx, int ty, const YDIB& source, int sx0, int sy0, int sx1,
                   int sy1);
// Each source pixel of the rectangle fills an n x n block of the target from
// the origin on. Status 1: a picture without pixels; 2: target and source are
// one; 3: another filter runs.
bool YDIB_ZoomBlocks(int* status, YDIB* target, const YDIB& source, YWin0* progress,
                     const YRect& sourceRect, const YPoint& origin, int n);
