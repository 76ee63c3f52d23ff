#pragma once

#include <QString>
#include <QStringList>

// One label sheet as sold: who makes it, its part number, its paper and
// where its labels lie, all in millimetres. A roll Etikor lays out is one
// row a page: paperHeight is y0 + labelHeight, dy the pitch along the roll
// (label and gap). Sheets Etikor cannot lay out (round labels, several
// layouts, gLabels' rolls) are kept too, so a user looking
// for one learns why it cannot be chosen; Usable() says which.
struct StockSheet
{
    // More labels than this on one sheet is not a sheet anyone sells; the
    // readers refuse it as bad data.
    static constexpr int kMaxCells = 10000;
    // Ten metres: longer is bad data, not paper.
    static constexpr double kMaxLengthMm = 10000;

    // Where the sheets saved in the profile say they came from.
    static inline const QString kProfileSource = QStringLiteral("profile");

    QString maker;
    QString part;
    QString description;
    QStringList aliases; // other part numbers of the same maker for this sheet

    QString paperName; // "A4", "US-Letter", … or empty for a size of its own
    double paperWidth = 0;
    double paperHeight = 0;
    bool roll = false;       // roll or continuous paper
    bool continuous = false; // a roll without gaps: each label is cut labelHeight long

    double labelWidth = 0;
    double labelHeight = 0;
    double cornerRadius = 0;
    int columns = 0;
    int rows = 0;
    double x0 = 0; // first label's top-left corner from the paper's
    double y0 = 0;
    double dx = 0; // pitch: from one label's corner to the next one's
    double dy = 0;

    QString source;       // the file it was read from, or kProfileSource
    QString unusableWhy;  // empty when Etikor can lay it out
    QString equivalentOf; // while loading: the part whose geometry it shares

    [[nodiscard]] bool Usable() const { return unusableWhy.isEmpty(); }
    [[nodiscard]] int LabelsPerSheet() const { return columns * rows; }
    // "maker part", as --sheet takes it.
    [[nodiscard]] QString FullName() const { return maker + u' ' + part; }
    // Takes the geometry of another sheet, keeping its own names and source.
    void CopyGeometry(const StockSheet& other);
    // Whether the numbers are ones a sheet can have: positive finite sizes
    // within kMaxLengthMm, counts from 1 with at most kMaxCells labels.
    // Empty when so, else what is wrong.
    [[nodiscard]] QString GeometryProblem() const;
};
