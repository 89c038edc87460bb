// The keystroke macro: the commands, characters and texts typed while
// recording, played back on request.
#include "controls/ysedit.h"

// Records what is typed as a list of steps and plays it back through the same editing methods. The
// three record methods do nothing unless kMacroRecording is set, and they skip empty input;
// StartMacro sets that flag and clears the old steps. PlayMacro walks the list and picks the
// method by each step's operation.
void YSEdit::RecordMacroStep(int command, bool shift) {
    if (!(macroFlags & kMacroRecording) || command == 0) return;
    YSEditStep step;
    YVarItem_YSEdit::SetChar(&step, command, 0, kCharsetBasic, shift ? 1 : 0, 0);
    PushEditRecord(step, macro);
}

void YSEdit::RecordMacroChar(std::uint32_t code, YCharset charset) {
    if (!(macroFlags & kMacroRecording) || code == 0) return;
    YSEditStep step;
    YVarItem_YSEdit::SetChar(&step, YVarItem_YSEdit::kTypedChar, code, charset, 0, 0);
    PushEditRecord(step, macro);
}

void YSEdit::RecordMacroText(const YStr& text) {
    if (!(macroFlags & kMacroRecording) || text.Count() == 0) return;
    YSEditStep step;
    if (YVarItem_YSEdit::SetText(&step, YVarItem_YSEdit::kInsertedText, text, 0, 0))
        PushEditRecord(step, macro);
}

int YSEdit::StartMacro() {
    macroFlags |= kMacroRecording;
    macro.limit = kMacroLimit;
    macro.mode = YVarItemList::kStepsOnly;
    macro.Clear();
    Notify(kCodeMacroStarted);
    return kRepaintStatus;
}

int YSEdit::ToggleMacroRecording() {
    if (!(macroFlags & kMacroRecording)) return StartMacro();
    macroFlags &= ~kMacroRecording;
    Notify(kCodeMacroStopped);
    return kRepaintStatus;
}

int YSEdit::PlayMacro() {
    // Recording ends first, since the replayed steps must not be added to the list being walked.
    macroFlags &= ~kMacroRecording;
    Notify(kCodeMacroStopped);
    // Keeps the bit as it was, so that view updates are held off during playback and come back
    // afterwards only if they were on before. The returned kRepaintScrolled covers the steps
    // together.
    const std::uint16_t views = modeWord & kModeViewUpdates;
    modeWord &= ~kModeViewUpdates;
    for (YListNode* node = macro.GetHead(); node; node = node->next) {
        const auto* step = static_cast<const YVarItem_YSEdit*>(node->item);
        if (!step || step->TypeId() != kVarItemSEdit) continue;
        switch (step->operation) {
        case YVarItem_YSEdit::kTypedChar:
            TypeChar(step->code, step->charset);
            break;
        case YVarItem_YSEdit::kInsertedText:
            if (step->IsText()) InsertText(0, kCharsetBasic, YStr(*step->text));
            break;
        default:
            // For a command step, column serves as the shift flag, not as a text position.
            ExecuteCommand(step->operation, step->column != 0);
            break;
        }
    }
    modeWord |= views;
    return kRepaintScrolled;
}
