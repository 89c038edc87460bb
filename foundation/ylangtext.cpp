/*
 * Picks a text by the interface language and turns the system's error codes into such texts, which
 * the append function puts on a line of their own below an existing message.
 */
#include "foundation/ylangtext.h"

#include "foundation/ycharset.h"
#include "foundation/yservices.h"
#include "platform/winerror.h"

YStr YLangText(const char* english, const char16_t* japanese) {
    YStr text;
    if (YGetUILanguage() == kUILanguageJapanese)
        text.SetWide(japanese, kCharsetSJIS);
    else
        text.AssignText(english);
    return text;
}

bool YFileErrorText(std::uint32_t error, YStr& text) {
    switch (error) {
    case ERROR_PATH_NOT_FOUND:
        text = YLangText("The folder does not exist.", u"保存先のフォルダがありません。");
        return true;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        text = YLangText("The folder cannot be written.", u"保存先のフォルダに書き込めません。");
        return true;
    case ERROR_FILENAME_EXCED_RANGE:
        text = YLangText("The file name is too long.", u"ファイル名が長すぎます。");
        return true;
    case ERROR_DISK_FULL:
        text = YLangText("The disk is full.", u"ディスクに空きがありません。");
        return true;
    default:
        text.Clear();
        return false;
    }
}

bool YFileErrorAppend(std::uint32_t error, YStr& text) {
    YStr words;
    if (!YFileErrorText(error, words)) return false;
    // The words are looked up first, so a code without them returns before the text is touched;
    // here true makes SetText append instead of replace.
    text.SetText("\n", true);
    text.AppendStr(words);
    return true;
}
