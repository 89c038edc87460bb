// Process-wide small services: code-page kind, user-interface language,
// time-zone bias, console diagnostics and the shared default bodies.
#pragma once

// Code-page kind of the ANSI code page: 932 gives 512, 949 513, 936 514,
// 950 515, any other 256.
int YGetACPKind();
int YCodePageKind(unsigned codePage);

constexpr int kUILanguageJapanese = 1;
constexpr int kUILanguageEnglish = 2;
// 1 Japanese or 2 English: a language set before stays; otherwise decided once
// by the ANSI code page (932 gives Japanese).
int YGetUILanguage();
// Sets the language (1 or 2); 0 lets the code page decide again.
void YSetUILanguage(int language);

// Minutes such that UTC = local time + bias; 0 when the system cannot tell.
int YGetTimeZoneBias();

// Writes a C text to the console output; returns the bytes written.
int YConsole_Write(const char* text);
// Reads at most 10 bytes of console input into buffer (11 bytes); a trailing
// LF and then CR are not counted. Returns the count.
int YConsole_ReadLine(char* buffer);
// The process's GDI and USER object counts; false (both 0) when unknown.
bool YGuiResources_Count(int& gdiCount, int& userCount);

void YNoOp();
int YReturnZero();
bool YReturnFalse();
