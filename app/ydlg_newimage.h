// The new chart, import and chart information dialog: one form dialog in
// three modes that collects title, author, cloth, fabric counts, the chart
// size in stitches and centimetres, the thread palette and, on import, the
// colour count; it keeps the size fields consistent while the user types.
#pragma once

#include "foundation/ystr.h"
#include "frames/ydialogbox.h"

#include <cstdint>

// What the caller gives the dialog before its window exists.
struct YNewImageSetup {
    int mode = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    int maxWidth = 2000;
    int maxHeight = 2000;
    int stitchTotal = 0;
    bool danishAvailable = true;
};

class YDlg_NewImage : public YDialogBox {
public:
    enum Mode { kModeNew = 0, kModeImport = 1, kModeInfo = 2 };
    // Control and group ids.
    static constexpr std::uint16_t kIdTitle = 150;
    static constexpr std::uint16_t kIdAuthor = 151;
    static constexpr std::uint16_t kIdCloth = 901;
    static constexpr std::uint16_t kIdAida = 101;
    static constexpr std::uint16_t kIdLinen = 102;
    static constexpr std::uint16_t kIdClothName = 161;
    static constexpr std::uint16_t kIdThreads = 103;
    static constexpr std::uint16_t kIdCountH = 104;
    static constexpr std::uint16_t kIdUnit = 902;
    static constexpr std::uint16_t kIdPerCm = 105;
    static constexpr std::uint16_t kIdPerInch = 106;
    static constexpr std::uint16_t kIdCountV = 108;
    static constexpr std::uint16_t kIdSeparateV = 107;
    static constexpr std::uint16_t kIdSizeText = 110;
    static constexpr std::uint16_t kIdColors = 140;
    static constexpr std::uint16_t kIdWidth = 121;
    static constexpr std::uint16_t kIdWidthCm = 120;
    static constexpr std::uint16_t kIdSourceWidth = 122;
    static constexpr std::uint16_t kIdHeight = 126;
    static constexpr std::uint16_t kIdHeightCm = 125;
    static constexpr std::uint16_t kIdSourceHeight = 127;
    static constexpr std::uint16_t kIdPalette = 903;
    static constexpr std::uint16_t kIdDMC = 130;
    static constexpr std::uint16_t kIdDanish = 131;
    static constexpr std::uint16_t kIdCosmo = 132;
    static constexpr std::uint16_t kIdCreated = 162;
    static constexpr std::uint16_t kIdModified = 163;
    static constexpr std::uint16_t kIdPassword = 152;
    static constexpr int kFormWidth = 550;
    static constexpr int kFormHeight = 450;

    YDlg_NewImage();
    explicit YDlg_NewImage(const YNewImageSetup& setup);
    ~YDlg_NewImage() override;

    void GetFormSize(int* width, int* height) override;
    void BuildForm() override;
    void OnFormCommand(std::uint16_t id, std::uint16_t code) override;

    // Import: keeps the stitch and centimetre sizes in the picture's proportions.
    void SyncImportSize(std::uint16_t id);
    // Recomputes what depends on the changed control: the vertical count, the
    // stitches from the centimetres or the centimetres from the stitches, the
    // size summary of the chart information; then the OK button.
    void UpdateSizeTexts(std::uint16_t id);

    // Reading the controls.
    double RealValue(std::uint16_t id);
    bool IsPerInch();
    // Threads per stitch: 1 on Aida, else the field's integer, at least 1.
    int ThreadsPerStitch();
    // The fabric counts a chart takes: the horizontal one within 1.0 to 200.0;
    // the vertical one 0 (as horizontal) unless it is separate, not 0 and
    // differs from the horizontal one once both are bounded.
    double CountX();
    double CountY();

    int mode = kModeNew;
    // Import: the picture's size in pixels; chart information: the chart's
    // size in stitches. 0 is taken as 1.
    int sourceWidth = 0;
    int sourceHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    int stitchTotal = 0;
    // False while the data file holds no palette 2: its button is then disabled.
    bool danishAvailable = true;

private:
    void SetReal(std::uint16_t id, double value);
    void SetInteger(std::uint16_t id, int value);
    void StitchesFromCentimetres(double countH, double countV, int threads, bool inch);
    void CentimetresFromStitches(double countH, double countV, int threads, bool inch);
    void UpdateSummary(double countH, double countV, int threads, bool inch);
    // A count field as the size texts use it: empty or 0 stays 0 (the sizes
    // then stay as they are), any other value bounded.
    double TypedCount(std::uint16_t id);

    bool updating_ = false;
};

// The form text of a mode in the interface language, with the size fields'
// maxima and, on import, the picture's size.
YStr YDlg_NewImage_FormText(int mode, int maxWidth, int maxHeight, int sourceWidth,
                            int sourceHeight);
// The size summary: "w x h  :  n Ct.  :  a cm x b cm".
YStr YDlg_NewImage_SizeSummary(int width, int height, int stitchTotal, double widthCm,
                               double heightCm);
