#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// --records and the options that go with it: the files are tables of
// records, how they are read, and templates, counters and dates for this
// run only (the profile is left as it is). Any of these options but the
// templates' own opens the files as tables.
struct RecordsRequest
{
    bool records = false;   // --records, or implied
    char separator = 0;     // --separator; 0: guessed
    bool noHeader = false;  // --no-header
    QString quantityColumn; // --quantity-column
    std::optional<QString> textTemplate;
    std::optional<QString> titleTemplate;
    std::optional<QString> barcodeTemplate;
    std::optional<std::int64_t> serialStart;
    std::optional<QString> dateFormat;
};
