#pragma once

#include "settings/PrinterCalibration.h"

#include <QPageLayout>
#include <QString>

class QPainter;

// Where the calibration page's marks stand, in millimetres from the paper's
// top-left corner: a cross this far in from each corner, one in the centre.
inline constexpr double kCalibrationCornerMm = 15;

// The page a user measures with a ruler to calibrate a printer: crosses at
// known positions from the paper's edges (near each corner and in the
// centre, each with its position written beside it), millimetre rulers along
// the top and left edges, and a text naming the printer, the values printed
// with and how to read the page. Painted at the device origin, which on a
// printer is the printable area's top-left corner: the layout's margins are
// taken off, so on a perfect printer every mark lands where it says.
void PaintCalibrationPage(QPainter& painter, const QPageLayout& layout, const QString& printerName,
                          const PrinterCalibration& calibration);
