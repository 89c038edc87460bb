/*
 * Keeps the menus and tool bars as description texts, most of them in English and Japanese pairs,
 * and hands out the one for the current language. Entries are parted by semicolons and their
 * fields by backquotes: the label, then the command id, and for a bar entry the number of the
 * popup it opens. YMyWin_MenuBarText joins several pieces into one text; the other functions
 * return a single piece. The ids come back to YMyWin as commands, so both languages must carry the
 * same ones.
 */
#include "app/ymywin_menus.h"

#include "chart/ylangtext.h"

namespace {

// Level 1 opens File (2), Edit (3), Chart (4), View (5), Format (6), Tool (7) and Help (8).
constexpr char kBarEnglish[] = "@<`1;&File`100`2;&Edit`200`3;&Chart`600`4;&View`300`5;"
                               "For&mat`400`6;&Tool`800`7;&Help`900`8;>;";
// The access keys are Latin letters in brackets after the label. Format answers to P here and to M
// in the English bar. The popup numbers 2 to 8 must match the openings of the pieces below.
constexpr char16_t kBarJapanese[] = u"@<`1;ファイル(&F)`100`2;編集(&E)`200`3;図案(&C)`600`4;"
                                    u"表示(&V)`300`5;加工(&P)`400`6;ツール(&T)`800`7;"
                                    u"ヘルプ(&H)`900`8;>;";

// The text stops without the closing >; because kRecentFiles supplies the last rows and the
// closing. In an item, the part after | is the shortcut shown and the last field a hint: New shows
// Ctrl+N, sends 101 and explains itself as Create new chart.
constexpr char kFileEnglish[] = "@<`2;$|Input/Output of chart;"
                                "&New...|Ctrl+N`101``Create new chart;"
                                "&Open...|Ctrl+O`102``Load a chart;/;"
                                "&Save...|Ctrl+S`103``Save the current editing chart;"
                                "Save &As...`104``Save as defferent filename;"
                                "&Close`107``Close the chart;-;"
                                "$|Data exchange;&Import...`105;&Export...`106;-;"
                                "$|Print;&Preview/Print|Ctrl+P`109;-;"
                                "$|Application;E&xit`22001``Exit the program;"
                                "-`22050;$|Recently Used Files`22051;";
constexpr char16_t kFileJapanese[] = u"@<`2;$|図案ファイルの入出力;"
                                     u"新規作成(&N)...|Ctrl+N`101``新しい図案の作成;"
                                     u"開く(&O)...|Ctrl+O`102``図案の読込;/;"
                                     u"保存(&S)...|Ctrl+S`103``図案を保存;"
                                     u"別名で保存(&A)...`104``図案を別名で保存します。;/;"
                                     u"閉じる(&C)`107``図案を閉じます;-;"
                                     u"$|他画像形式との入出力;"
                                     u"画像ファイルからの変換(&I)...`105;"
                                     u"画像ファイルとして出力(&E)...`106;-;"
                                     u"$|印刷;プレビュー / 印刷(&P)|Ctrl+P`109;-;"
                                     u"$|アプリケーション;終了(&X)`22001``プログラムを終了します。;"
                                     u"-`22050;$|最近使ったファイル`22051;";
// The recent files, relabelled by the recent-file list.
constexpr char kRecentFiles[] = "File1`22061;File2`22062;File3`22063;File4`22064;File5`22065;>;";

// Items with !dis start disabled until there is something for them to work on:
// SetSelectionCommands switches Cut (203) and Copy (204) with the selection.
constexpr char kEditEnglish[] = "@<`3;&Undo|Ctrl+Z`201`!dis;&Redo`202`!dis;-;"
                                "Cu&t|Ctrl+X`203`!dis;&Copy|Ctrl+C`204`!dis;"
                                "&Paste|Ctrl+V`205`!dis;-;Clear &All`210;-;"
                                "Crop to selection(&C)`413;>;";
constexpr char16_t kEditJapanese[] = u"@<`3;&Undo|Ctrl+Z`201`!dis;&Redo`202`!dis;-;"
                                     u"切り取り(&T)|Ctrl+X`203`!dis;コピー(&C)|Ctrl+C`204`!dis;"
                                     u"貼り付け(&P)|Ctrl+V`205`!dis;-;全てを消去(&A)`210;-;"
                                     u"選択領域でクロップ(&C)`413;>;";

constexpr char kChartEnglish[] = "@<`4;Information(&I)...`601;"
                                 "Chart &Size...`602`!dis``Change a chart size;"
                                 "Sheet &Color`309;-;Setup Password...`604`!dis;"
                                 "Unlock Password...`605;>;";
constexpr char16_t kChartJapanese[] =
    u"@<`4;情報の確認と変更(&I)...`601``図案の情報;"
    u"図案サイズ変更(&S)...`602`!dis``図案のサイズを変更します;"
    u"背景色の変更(&B)...`309``背景色を選択します。;-;"
    u"パスワードの設定/変更...`604`!dis``図案のパスワードの設定/変更を行います;"
    u"パスワードの解除...`605`!dis``図案のパスワードの解除を行います;>;";

// The six magnitudes 801 to 806 all start at rchk0, so the one in use has to be checked once the
// menu exists. Mesh, Mark and Center Mark start checked, Real view unchecked.
constexpr char kViewEnglish[] = "@<`5;$|View magnitude;x&1`801`!rchk0;x&2`802`!rchk0;"
                                "x&4`803`!rchk0;x6`804`!rchk0;x8`805`!rchk0;x10`806`!rchk0;-;"
                                "&Mesh`306`!chk1;Mar&k`307`!chk1;Center Mark`310`!chk1;-;"
                                "&Real view`308`!chk0;>;";
constexpr char16_t kViewJapanese[] =
    u"@<`5;$|表示倍率;x&1`801`!rchk0;x&2`802`!rchk0;x&4`803`!rchk0;"
    u"x&6`804`!rchk0;x&8`805`!rchk0;x10(&A)`806`!rchk0;-;"
    u"メッシュの表示(&m)`306`!chk1;マークの表示(&k)`307`!chk1;中心マークの表示`310`!chk1;-;"
    u"リアル表示`308`!chk0;>;";

// These five ids also stand in kAreaCommands, through which SetSelectionCommands enables them
// while an area is selected. A new item that needs an area has to go into that table as well.
constexpr char kFormatEnglish[] = "@<`6;$|Modification;Invert vertical(&V)`401`!dis;"
                                  "Invert horizontal(&H)`402`!dis;/;"
                                  "Rotate Right 90(&R)`410`!dis;Rotate Left 90(&L)`412`!dis;"
                                  "Rotate Right 180(&I)`411`!dis;>;";
constexpr char16_t kFormatJapanese[] = u"@<`6;$|選択領域の加工;上下反転(&V)`401`!dis;"
                                       u"左右反転(&H)`402`!dis;/;"
                                       u"回転(右90)(&R)`410`!dis;回転(左90)(&L)`412`!dis;"
                                       u"回転(右180)(&I)`411`!dis;>;";

// Two popups in one piece, 7 and 8. The closing @> ends the whole menu text, so this piece has to
// be joined last.
constexpr char kToolHelpEnglish[] = "@<`7;&Option...`981;>;"
                                    "@<`8;Read me`990;-;Version...`22002;>;@>";
constexpr char16_t kToolHelpJapanese[] = u"@<`7;オプション(&O)...`981;>;"
                                         u"@<`8;はじめに`990;-;"
                                         u"バージョン情報(&A)...`22002``バージョン情報;>;@>";

// The buttons reuse the menu's ids, so a click and a menu choice ask for the same command. The
// magnitudes share the group g800, being one choice out of six. Only the tips differ between the
// languages, not the names before the ids.
constexpr char kMainToolsEnglish[] =
    "@<;New`101``1`New chart;Open`102``4`Open a file;Save`103``7`Save the file;/;"
    "Print`109``27`Preview/Print;/;"
    "Cut`203``1,15,2`Cut;Copy`204``1,16,2`Copy;Paste`205``1,17,2`Paste;/;"
    "Undo`201``1,13,2`Undo;Redo`202``1,14,2`Redo;-;"
    "x1`801`14`1,8,2`View size x1`g800;x2`802`14`1,8,2`View size x2`g800;"
    "x4`803`14`1,9,2`View size x4`g800;x6`804`16`1,9,2`View size x6`g800;"
    "x8`805`16`1,10,2`View size x8`g800;x10`806`18`1,11,2`View size x10`g800;/;"
    "mark`307``1,1,2`Show Mark`t;mesh`306``1,2,2`Show Mesh`t;/;"
    "real5`308``1,3,2`Real View`t;@>";
constexpr char16_t kMainToolsJapanese[] =
    u"@<;New`101``1`新規;Open`102``4`開く;Save`103``7`保存;/;"
    u"Print`109``27`プレビュー・印刷;/;"
    u"Cut`203``1,15,2`Cut;Copy`204``1,16,2`Copy;Paste`205``1,17,2`Paste;/;"
    u"Undo`201``1,13,2`Undo;Redo`202``1,14,2`Redo;-;"
    u"x1`801`14`1,8,2`表示倍率 x1`g800;x2`802`14`1,8,2`表示倍率 x2`g800;"
    u"x4`803`14`1,9,2`表示倍率 x4`g800;x6`804`16`1,9,2`表示倍率 x6`g800;"
    u"x8`805`16`1,10,2`表示倍率 x8`g800;x10`806`18`1,11,2`表示倍率 x10`g800;/;"
    u"mark`307``1,1,2`マークの表示`t;mesh`306``1,2,2`メッシュの表示`t;/;"
    u"real5`308``1,3,2`リアル表示`t;@>";

// Apart from Drag, each id here has a row in kToolButtons: Pencil is 111 and shows tool 100. A
// tool button added here needs a row there, or PressToolButton will not find it.
constexpr char kDrawEnglish[] =
    "@<;Select`110``8`Reginal selection`g100;Drag`121``25``g100;"
    "Pick`120``18`pick color`g100;Eraser`115``20`Eraser`g100;Pencil`111``9`set pixel`g100;"
    "Brush`114``19`Bursh`g100;Fill`116``21`Floodfill`g100;Line`112``10`Line`g100;"
    "BoxFill`113``11`Box Fill`g100;Frame`117``22`Frame`g100;"
    "EllipseFill`118``24`Ellipse Fill`g100;Ellipse`119``23`Ellipse`g100;@>";
constexpr char16_t kDrawJapanese[] =
    u"@<;Select`110``8`領域の選択`g100;Drag`121``25``g100;"
    u"Pick`120``18`色の取り出し`g100;Eraser`115``20`消しゴム`g100;"
    u"Pencil`111``9`ドットの描画`g100;Brush`114``19`ブラシ`g100;"
    u"Fill`116``21`塗りつぶし`g100;Line`112``10`線`g100;"
    u"BoxFill`113``11`四角の塗りつぶし`g100;Frame`117``22`四角の枠`g100;"
    u"EllipseFill`118``24`楕円の塗りつぶし`g100;Ellipse`119``23`楕円の枠`g100;@>";

// Drag has the same id, 121, as on the draw palette, so the hand tool can show on both. Stamp
// stands outside the group g140 and has no row in kToolButtons.
constexpr char kBackStitchEnglish[] =
    "@<;Select`141``14`Selection of Back Stitch`g140;Drag`121``25``g140;"
    "V-Line`142``15`Back Stitch`g140;-;Stamp`144``26`Stamp`t;@>";
constexpr char16_t kBackStitchJapanese[] =
    u"@<;Select`141``14`バックステッチの選択`g140;Drag`121``25``g140;"
    u"V-Line`142``15`バックステッチ`g140;-;Stamp`144``26`スタンプ`t;@>";

// One text serves both languages. The ids 650 to 654 share the group g650, for one stitch type at
// a time.
constexpr char kStitchTypes[] = "@<;Cross Stitch`650``2,1,1`Cross Stitch`g650;"
                                "Three Quarter Stitch`651``2,2,1`Three Quarter Stitch`g650;"
                                "Half Cross`652``2,3,1`Half Cross`g650;"
                                "Quarter Stitch`653``2,4,1`Quarter Stitch`g650;"
                                "Petite Cross Stitch`654``2,5,1`Petite Cross Stitch`g650;@>";

// Popup 1's item runs straight into popup 2's opening.
constexpr char kViewMenuEnglish[] =
    "@<`1;Paste`205;@<`2;Cut`203;Copy`204;-;Flip vertical`401;Flip horizontal`402;/;"
    "Rotate Right 90`410;Rotate Left 90`412;Rotate Right 180`411;>;"
    "@<`3;Paste`215;>;@<`4;Cut`203;Copy`204;-;Select the Color`721;Change Color`720;>;@>";
// The 215 of popup 3 is the line tools' paste, which YMyWin::OnLineMenuCommand turns into
// kCmdPaste; the same method handles 721 and 720 of popup 4.
constexpr char16_t kViewMenuJapanese[] =
    u"@<`1;貼り付け`205;@<`2;切り取り`203;コピー`204;-;上下反転`401;左右反転`402;/;"
    u"回転(右90)`410;回転(左90)`412;回転(右180)`411;>;"
    u"@<`3;貼り付け`215;>;@<`4;切り取り`203;コピー`204;-;色の選択`721;色の変更`720;>;@>";

// The four ids are the cases of the switch in YMyWin::OnColorListCommand; an item without a case
// there would do nothing.
constexpr char kColorMenuEnglish[] =
    "@<`1;Change Mark`701;Change Color`702;-;LinePattern`703;-;Delete`706;>;@>";
constexpr char16_t kColorMenuJapanese[] =
    u"@<`1;マークの変更`701;色の変更`702;-;線種の変更`703;-;削除`706;>;@>";

// Both arguments must be the same piece with the same ids, as just one of them reaches the text.
void Append(YStr& text, const char* english, const char16_t* japanese) {
    text.AppendStr(YLangText(english, japanese));
}

} // namespace

// The order of the pieces matters: the bar opens the text, kRecentFiles has to follow File
// directly to close popup 2, and the Tool and Help piece brings the end mark.
YStr YMyWin_MenuBarText() {
    YStr text;
    Append(text, kBarEnglish, kBarJapanese);
    Append(text, kFileEnglish, kFileJapanese);
    // The labels File1 to File5 are replaced later, so there is no language to choose here.
    text.SetText(kRecentFiles, true);
    Append(text, kEditEnglish, kEditJapanese);
    Append(text, kChartEnglish, kChartJapanese);
    Append(text, kViewEnglish, kViewJapanese);
    Append(text, kFormatEnglish, kFormatJapanese);
    Append(text, kToolHelpEnglish, kToolHelpJapanese);
    return text;
}

YStr YMyWin_MainToolBarText() {
    return YLangText(kMainToolsEnglish, kMainToolsJapanese);
}

YStr YMyWin_DrawPaletteText() {
    return YLangText(kDrawEnglish, kDrawJapanese);
}

YStr YMyWin_BackStitchPaletteText() {
    return YLangText(kBackStitchEnglish, kBackStitchJapanese);
}

YStr YMyWin_StitchTypesText() {
    YStr text;
    text.AssignText(kStitchTypes);
    return text;
}

YStr YMyWin_ViewContextMenuText() {
    return YLangText(kViewMenuEnglish, kViewMenuJapanese);
}

YStr YMyWin_ColorListMenuText() {
    return YLangText(kColorMenuEnglish, kColorMenuJapanese);
}
