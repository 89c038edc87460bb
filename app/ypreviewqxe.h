// The chart's print preview: the library's preview with a column of chart
// options on its second option panel. Each option sets a print flag of the
// chart's printable body or its mesh, is kept in "[Print]" and refreshes the
// page picture.
#pragma once

#include "controls/ybutton.h"
#include "controls/yscrollbar.h"
#include "controls/ystatic.h"
#include "controls/ywidget.h"
#include "frames/ypreview.h"

#include <cstdint>

class YPrintQXE;
struct YStitch_ClothInfo;

class YPreviewQXE : public YPreview {
public:
    // Control ids.
    enum : std::uint16_t {
        kFillId = 301,
        kUnitCmId = 302,
        kUnitInchId = 303,
        kSeparateTableId = 304,
        kMeshBarId = 305,
        kFinishedImageId = 307,
        kUnitFrameId = 309,
        kFillBackId = 310,
        kRealSizeId = 315,
        kMeshId = 401,
        kMarkId = 402,
    };
    // The mesh a preview starts with, millimetres per stitch.
    static constexpr double kDefaultMesh = 2.6;
    // The fabric record's print mesh (tenths of a millimetre) is taken in this range.
    static constexpr int kMinStoredMesh = 10;
    static constexpr int kMaxStoredMesh = 100;

    YPreviewQXE();
    ~YPreviewQXE() override;

    void OnCreate(bool* cancel) override;                                       // 17
    void OnShow() override;                                                     // 21
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // The chart body of the job, null when none (or another kind) is set.
    YPrintQXE* Body() const;

    // Each writes its "[Print]" key ("1" when its box is on) and sets its flag to
    // match; nothing without a chart body.
    void SaveFill();
    void SaveFillBack();
    void SaveMesh();
    void SaveMark();
    void SaveFinishedImage();
    // "BeadsTable" "0" and the flag cleared.
    void SaveBeadsTable();
    // At show time: the boxes' states and the bar's mesh into the body.
    void SaveChartSettings();

    // A mesh that is not positive and finite is refused.
    void SetMeshSize(bool moveBar, double mesh);
    void SetSeparateTable(bool on);
    double Mesh() const { return mesh_; }

    // What the print command does before opening: the job on the preview's
    // printer and the body, the mesh, paper and Separate Table of the fabric
    // record, "BeadsTable" off and Finished Image off.
    void PrepareForChart(YPrintQXE* body, const YStitch_ClothInfo& cloth);
    // On closing: the mesh, paper code and Separate Table back into the record.
    void StoreInFabric(YStitch_ClothInfo& cloth);

    YCheckBox& FillBox() { return fill_; }
    YCheckBox& FillBackBox() { return fillBack_; }
    YCheckBox& MeshBox() { return meshBox_; }
    YCheckBox& MarkBox() { return mark_; }
    YStaticFrame& UnitFrame() { return unitFrame_; }
    YRadioButton& UnitCm() { return unitCm_; }
    YRadioButton& UnitInch() { return unitInch_; }
    YCheckBox& FinishedImageBox() { return finishedImage_; }
    YCheckBox& SeparateTableBox() { return separateTable_; }
    YStatic& MeshCaption() { return meshCaption_; }
    YStatic& MeshValue() { return meshValue_; }
    YScrollBar& MeshBar() { return meshBar_; }
    YButton& RealSizeButton() { return realSize_; }

private:
    bool CreateChartOptions();
    bool AddBox(YCheckBox& box, std::uint16_t id, const YRect& rect, const YStr& caption);
    void ReadBoxSettings();
    // Writes the key from the box and sets the flag to match.
    void SaveBox(const char* key, const YCheckBox& box, std::uint16_t flag);
    // Redraw (false) or a new layout (true) after an option changed.
    void Refresh(bool relayout);
    void ApplyRealSize();
    bool ApplyOption(std::uint16_t id, std::uint16_t code, bool& relayout);

    YCheckBox fill_;
    YCheckBox meshBox_;
    YCheckBox mark_;
    YStaticFrame unitFrame_;
    YRadioButton unitCm_;
    YRadioButton unitInch_;
    YGroup unitGroup_;
    YCheckBox separateTable_;
    YStatic meshCaption_;
    YStatic meshValue_;
    YScrollBar meshBar_;
    YCheckBox finishedImage_;
    YButton realSize_;
    YCheckBox fillBack_;
    double mesh_ = kDefaultMesh;
};
