#include "layoutfile/LayoutFileContent.h"

namespace {

bool SameSheet(const LayoutSettings& a, const LayoutSettings& b)
{
    return SameLengths(a, b) && a.m_fontColor == b.m_fontColor && a.m_logfont == b.m_logfont
        && a.m_strIDImg == b.m_strIDImg && a.m_strIDTitle == b.m_strIDTitle && a.m_imageRect == b.m_imageRect
        && a.m_titleRect == b.m_titleRect && a.m_contextRect == b.m_contextRect && a.m_sheet.name == b.m_sheet.name
        && a.m_sheet.cornerRadius == b.m_sheet.cornerRadius && a.m_sheet.labelWidth == b.m_sheet.labelWidth
        && a.m_sheet.labelHeight == b.m_sheet.labelHeight && a.m_media == b.m_media
        && a.m_feedRotation == b.m_feedRotation;
}

} // namespace

bool LayoutFileContent::operator==(const LayoutFileContent& other) const
{
    return SameSheet(layout.sheet, other.layout.sheet) && layout.barcode == other.layout.barcode
        && layout.records == other.layout.records && layout.blocks == other.layout.blocks && logo == other.logo
        && logoName == other.logoName;
}
