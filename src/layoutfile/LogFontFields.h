#pragma once

#include "settings/LogFont.h"

#include <QLatin1StringView>

#include <cstdint>
#include <span>

// The label font's numbers in a layout file's [font] section, one key
// each, with the range each field's type holds (the face has its own key).
struct LogFontField
{
    QLatin1StringView key;
    std::int64_t min;
    std::int64_t max;
    std::int64_t (*get)(const LOGFONTW&);
    void (*set)(LOGFONTW&, std::int64_t);
};

[[nodiscard]] std::span<const LogFontField> LogFontFields();
