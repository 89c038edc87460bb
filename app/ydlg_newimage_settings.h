// The "[Image]" section of the settings file: the last entries of the new
// chart and import dialog, read with their defaults and bounds, put into the
// dialog, written back after OK; and the new chart's values from the dialog.
#pragma once

#include "app/ydlg_newimage.h"
#include "foundation/ystr.h"

#include <cstdint>

class YIniFile;

struct YImageSettings {
    // Texts as the dialog's fields take them; each holds its default when the
    // key is missing or out of bounds.
    YStr width;    // "LastSize_W", 1 to 2000
    YStr height;   // "LastSize_H"
    YStr widthCm;  // "LastSize_RW", above 0 to 2000
    YStr heightCm; // "LastSize_RH"
    YStr countH;   // "CTPI_H", 1 to 200
    YStr countV;   // "CTPI_V", 1 to 200; empty when the vertical count is not separate
    bool perInch = false;
    bool aida = false;
    YStr author;
    YStr clothName;
    int palette = 1; // 1, 2 or 4
    YStr colors;     // "Colors", 1 to 228
};

// Reads the keys; a missing or out-of-bounds value takes its default.
YImageSettings YImageSettings_Read(const YIniFile& ini);

// Fills the controls of a New or Import dialog (its window made) from the
// settings, with the current chart's threads per stitch; palette 2 falls back
// to DMC while the dialog cannot offer it. Then the size synchronisation and
// the size texts for the leading field (and, on import, the centimetre width).
void YImageSettings_Fill(YDlg_NewImage& dialog, const YImageSettings& settings,
                         int threadsPerStitch);
// The size field that leads on import: the height for a picture taller than
// wide with a side above 300 pixels, else the width.
std::uint16_t YImageSettings_LeadingField(int sourceWidth, int sourceHeight);

// Writes the dialog's values back after OK: import writes the colour count,
// New the sizes; both the cloth, counts, unit, author, cloth name and palette.
void YImageSettings_Write(YIniFile& ini, YDlg_NewImage& dialog);

// What a new chart takes from the dialog after OK.
struct YNewChartValues {
    int width = 0; // stitches, 1 to 2000
    int height = 0;
    YStr title;
    YStr author;
    YStr clothName;
    float countX = 0.0f; // 1 to 200
    float countY = 0.0f; // 0: the same as countX, else 1 to 200
    int threadsPerStitch = 1;
    bool perInch = false;
    bool aida = false;
    int paletteCode = 1;
    int colors = 0; // import only: 1 to 228, 16 for none
};

YNewChartValues YDlg_NewImage_NewChartValues(YDlg_NewImage& dialog);
