// Code page and keyboard language of the process, decided by its locale.
#pragma once

#include "platform/wintypes.h"

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define LANG_KOREAN 0x12
#define LANG_CHINESE 0x04
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_CHINESE_TRADITIONAL 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02

// ja_JP gives 932, zh_CN 936, ko_KR 949, zh_TW 950; anything else 1252.
UINT GetACP();
// The layout the desktop switched to last, else the one of GetACP's choice; the low
// word of the answer is its language id.
HKL GetKeyboardLayout(DWORD idThread);
// Makes `hkl` the current layout of the process; returns the previous one.
HKL ActivateKeyboardLayout(HKL hkl, UINT flags);
