/*
 * Picks one of two given texts by the interface language; every language but Japanese gets
 * English.
 */
#include "chart/ylangtext.h"

#include "foundation/ycharset.h"
#include "foundation/yservices.h"

YStr YLangText(const char* english, const char16_t* japanese) {
    YStr text;
    if (YGetUILanguage() == kUILanguageJapanese)
        text.SetWide(japanese, kCharsetSJIS);
    else
        text.AssignText(english);
    return text;
}
