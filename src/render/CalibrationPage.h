#pragma once

#include "settings/PrinterCalibration.h"

#include <QPageLayout>
#include <QString>

class QPainter;

// How far in from the paper's edges the calibration page's corner crosses
// stand: 15 mm, or further in, in whole 5 mm steps, until they and the
// rulers 8 mm outside them are at least 2 mm inside every margin of the
// printable area.
[[nodiscard]] double CalibrationInsetMm(const QPageLayout& layout);

// The page a user measures with a ruler to calibrate a printer: crosses at
// known positions from the paper's edges (CalibrationInsetMm in from each
// corner, and in the centre, each with its position written beside it),
// millimetre rulers along the top and left edges, and a text naming the
// printer, the values printed with and how to read the page. Painted with
// the paper's top-left corner at the device origin, as every printed page
// is, so on a perfect printer every mark lands where it says, and where
// the labels' offsets put them.
void PaintCalibrationPage(QPainter& painter, const QPageLayout& layout, const QString& printerName,
                          const PrinterCalibration& calibration);
