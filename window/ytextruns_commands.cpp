/*
 * Carries out the style codes of a hidden run one by one, in the order they are read. Heights and
 * flags go into the text style, colours and background mode into the device context, which is
 * skipped when there is no handle.
 */
#include "window/ytextruns.h"

#include "foundation/yrichtext.h"
#include "window/ydc.h"
#include "window/ytextstyle.h"

namespace {

COLORREF ColourOf(const YRichColor& c) {
    // COLORREF keeps red in the low byte, so pure red is 0x0000FF.
    return RGB(c.red, c.green, c.blue);
}

int FlagOf(char letter) {
    switch (letter) {
    case 'u':
        return YTextStyle::kUnderline;
    case 'b':
        return YTextStyle::kBold;
    case 'i':
        return YTextStyle::kItalic;
    case 'e':
        return YTextStyle::kEtched;
    case 'P':
        return YTextStyle::kPFlag;
    default:
        return 0;
    }
}

void Apply(const YRichCommand& command, YTextStyle* style, HDC dc, const YTextStyle* base) {
    // Without a base, a height of 0 keeps the current height.
    const int baseHeight = base ? base->pixelHeight : style->pixelHeight;
    switch (command.kind) {
    case YRichCommand::kReset:
        if (dc) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, 0);
            SetBkColor(dc, 0xFFFFFF);
        }
        // Goes back to the style's pointSize, not to the base height.
        style->Reset();
        break;
    case YRichCommand::kBackColor:
        if (dc) SetBkColor(dc, ColourOf(command.color));
        break;
    case YRichCommand::kTextColor:
        if (dc) SetTextColor(dc, ColourOf(command.color));
        break;
    // Nothing is left to do, as the reader was handed style->face in ApplyCommands.
    case YRichCommand::kFont:
        break;
    case YRichCommand::kPixelHeight:
        style->SetPixelHeight(command.value ? command.value : baseHeight);
        break;
    case YRichCommand::kPointHeight:
        // The base height is in pixels, so 0 must bypass the point conversion: with a base of 20
        // the result is 20 pixels.
        if (command.value)
            style->SetPointSize(command.value);
        else
            style->SetPixelHeight(baseHeight);
        break;
    case YRichCommand::kTransparent:
        if (dc) SetBkMode(dc, TRANSPARENT);
        break;
    case YRichCommand::kOpaque:
        if (dc) SetBkMode(dc, OPAQUE);
        break;
    case YRichCommand::kFlag:
        style->Set(FlagOf(command.letter), command.on);
        break;
    }
}

} // namespace

namespace YRichText {

void ApplyCommands(YTextStyle* style, YDC* dc, const std::uint8_t* bytes, int count,
                   const YTextStyle* base) {
    // Checked first because the loop below passes style->face to the reader.
    if (!style) return;
    HDC hdc = dc ? dc->Handle() : nullptr;
    YRichStyleReader reader(bytes, count);
    YRichCommand command;
    while (reader.Next(command, style->face))
        Apply(command, style, hdc, base);
}

void ApplyCommandString(const YStr& commands, YDC* dc, YTextStyle* style, const YTextStyle* base) {
    const YTextRef ref = commands.GetRef();
    ApplyCommands(style, dc, ref.bytes, ref.byteCount, base);
}

} // namespace YRichText
