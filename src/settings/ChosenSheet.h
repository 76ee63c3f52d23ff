#pragma once

#include <QString>

namespace LayoutKeys {

// Stored only while the layout is a stock sheet's; an old profile has none.
inline const QString kSheetName = QStringLiteral("SheetName");
inline const QString kSheetRadius = QStringLiteral("SheetRadius");
inline const QString kSheetLabelCx = QStringLiteral("SheetLabelCx");
inline const QString kSheetLabelCy = QStringLiteral("SheetLabelCy");

} // namespace LayoutKeys

// The stock sheet the layout's eight lengths came from: its name, and the
// label as sold (the fit may have stored a larger or smaller one to get the
// sheet's grid), so the screen can outline the real labels. No name: the
// layout is the user's own.
struct ChosenSheet
{
    QString name; // "maker part"
    float cornerRadius = 0;
    float labelWidth = 0; // millimetres
    float labelHeight = 0;

    [[nodiscard]] bool IsSet() const { return !name.isEmpty(); }
};
