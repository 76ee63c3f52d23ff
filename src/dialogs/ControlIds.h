#pragma once

#include <QString>

// The dialogs' controls carry their numbers as object names, by which the
// tests find them.
namespace ControlId {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// The object name of the control with the number.
[[nodiscard]] inline QString Name(int id) { return QString::number(id); }

} // namespace ControlId

// The settings dialog. A rectangle's x, y, width and height follow each
// other.
namespace SettingControl {

inline constexpr int kOffsetX = 1000;
inline constexpr int kLabelWidth = 1001;
inline constexpr int kOffsetY = 1002;
inline constexpr int kLabelHeight = 1003;
inline constexpr int kLabelGapX = 1004;
inline constexpr int kLabelGapY = 1005;
inline constexpr int kFontButton = 1006;
inline constexpr int kFontName = 1007;
inline constexpr int kColorButton = 1008;
inline constexpr int kColorSwatch = 1009;
inline constexpr int kBrowse = 1010;
inline constexpr int kTitle = 1011;
inline constexpr int kImagePath = 1012;
inline constexpr int kPageWidth = 1013;
inline constexpr int kPageHeight = 1014;
inline constexpr int kImageX = 1015;
inline constexpr int kImageY = 1016;
inline constexpr int kImageWidth = 1017;
inline constexpr int kImageHeight = 1018;
inline constexpr int kTitleX = 1019;
inline constexpr int kTitleY = 1020;
inline constexpr int kTitleWidth = 1021;
inline constexpr int kTitleHeight = 1022;
inline constexpr int kApply = 1023;
inline constexpr int kContextX = 1024;
inline constexpr int kContextY = 1025;
inline constexpr int kContextWidth = 1026;
inline constexpr int kContextHeight = 1027;
inline constexpr int kChooseSheet = 1028;
inline constexpr int kSheetName = 1029;
// What the labels are on, and how a roll is fed.
inline constexpr int kMedia = 1600;
inline constexpr int kFeedRotation = 1601;

} // namespace SettingControl

// The instructions window.
namespace HelpControl {

inline constexpr int kText = 1024;

} // namespace HelpControl

// The about box.
namespace AboutControl {

inline constexpr int kIcon = 128;

} // namespace AboutControl

// The printer calibration dialog.
namespace CalibrationControl {

inline constexpr int kPrinter = 1100;
inline constexpr int kOffsetX = 1101;
inline constexpr int kOffsetY = 1102;
inline constexpr int kScaleX = 1103;
inline constexpr int kScaleY = 1104;
inline constexpr int kPrintPage = 1105;
inline constexpr int kPreviewPage = 1106;
// What the printer is sent: its language, its dots per inch, one bit a dot.
inline constexpr int kLanguage = 1620;
inline constexpr int kDpi = 1621;
inline constexpr int kOneBit = 1622;

} // namespace CalibrationControl

// The barcode dialog. The rectangle's x, y, width and height follow each
// other.
namespace BarcodeControl {

inline constexpr int kX = 1200;
inline constexpr int kY = 1201;
inline constexpr int kWidth = 1202;
inline constexpr int kHeight = 1203;
inline constexpr int kType = 1204;
inline constexpr int kSource = 1205;
inline constexpr int kLevel = 1206;
inline constexpr int kHumanText = 1207;
inline constexpr int kApply = 1208;

} // namespace BarcodeControl

// The sheet picker.
namespace SheetPickerControl {

inline constexpr int kSearch = 1300;
inline constexpr int kPaper = 1301;
inline constexpr int kLabels = 1302;
inline constexpr int kList = 1303;
inline constexpr int kPreview = 1304;
inline constexpr int kNote = 1305;

} // namespace SheetPickerControl

// 打开数据表.
namespace RecordsOpenControl {

inline constexpr int kSeparator = 1400;
inline constexpr int kHeader = 1401;
inline constexpr int kEncoding = 1402;
inline constexpr int kQuantity = 1403;
inline constexpr int kTable = 1404;
inline constexpr int kReport = 1405;
inline constexpr int kTextTemplate = 1406;
inline constexpr int kTitleTemplate = 1407;
inline constexpr int kBarcodeTemplate = 1408;
inline constexpr int kTemplateCheck = 1409;

} // namespace RecordsOpenControl

// The text blocks dialog. The rectangle's x, y, width and height follow each
// other.
namespace TextBlocksControl {

inline constexpr int kList = 1500;
inline constexpr int kAdd = 1501;
inline constexpr int kRemove = 1502;
inline constexpr int kUp = 1503;
inline constexpr int kDown = 1504;
inline constexpr int kX = 1505;
inline constexpr int kY = 1506;
inline constexpr int kWidth = 1507;
inline constexpr int kHeight = 1508;
inline constexpr int kText = 1509;
inline constexpr int kFamily = 1510;
inline constexpr int kSize = 1511;
inline constexpr int kBold = 1512;
inline constexpr int kItalic = 1513;
inline constexpr int kChooseFont = 1514;
inline constexpr int kColor = 1515;
inline constexpr int kHAlign = 1516;
inline constexpr int kVAlign = 1517;
inline constexpr int kRotation = 1518;
inline constexpr int kFit = 1519;
inline constexpr int kShrink = 1520;
inline constexpr int kMinSize = 1521;
inline constexpr int kPreview = 1522;
inline constexpr int kApply = 1523;

} // namespace TextBlocksControl
