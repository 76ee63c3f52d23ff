/*
 * Gives every command one distinct integer, which serves as the key for its texts in
 * CommandStrings and for its action in CCommandTable. A number used twice would make two commands
 * share one action, so a new constant needs a value not yet taken here.
 */
#pragma once

// The numbers of the commands, as the menus, tool bar, accelerators and
// status-bar prompts know them.
namespace CommandId {

constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintPreview = 57609;
// CommandStrings::For treats this number and the 15 after it, 57616 to 57631, as recent files, so
// no other command may take a number in that range.
constexpr int FileMruFirst = 57616; // the recent-file entries follow it
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditUndo = 57643;
constexpr int WindowNew = 57648;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int NextPane = 57680;
constexpr int PrevPane = 57681;
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int PaperLabelSettings = 32772;
constexpr int ImportLabels = 32773;
constexpr int Instructions = 32774;
constexpr int StandardQuotes = 32775;
constexpr int CalibratePrinter = 32776;
constexpr int BarcodeSetup = 32777;
constexpr int ViewZoomIn = 32778;
constexpr int ViewZoomOut = 32779;
constexpr int ViewActualSize = 32780;
constexpr int ViewFitWidth = 32781;
constexpr int ViewFitPage = 32782;
constexpr int ViewCellOutlines = 32783;
constexpr int ChooseSheet = 32784;
constexpr int SaveAsSheet = 32785;
constexpr int OpenRecords = 32786;
constexpr int TextBlocks = 32787;
constexpr int ExportLayout = 32788;
constexpr int ImportLayout = 32789;
constexpr int Customize = 126;
constexpr int WindowsDialog = 131;

} // namespace CommandId
