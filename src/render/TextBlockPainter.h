#pragma once

#include "settings/TextBlocks.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPainter;

// Draws a text block's words into its rectangle (device pixels): in the
// block's font (its family, or the layout's families when it names none;
// its size in points at dpiY), colour, alignment and rotation, wrapped or
// on one line; shrunk in steps of a pixel down to its smallest size when
// asked. What does not fit even so is cut at the rectangle; the result
// says whether it all fitted. Nothing is filled behind the words.
[[nodiscard]] bool DrawTextBlock(QPainter& painter, const QRect& rect, const TextBlock& block,
                                 const QStringList& layoutFamilies, double dpiY, const QString& words);

// Whether the words fit the rectangle as DrawTextBlock would draw them, without drawing.
[[nodiscard]] bool TextBlockFits(const QPainter& painter, const QRect& rect, const TextBlock& block,
                                 const QStringList& layoutFamilies, double dpiY, const QString& words);

// Labels whose text blocks did not fit, counted while painting: each label
// once however many of its blocks or copies in a row were cut.
class CTextBlockTally
{
public:
    void Count(std::int64_t labelIndex);

    [[nodiscard]] std::int64_t Cut() const { return m_cut; }
    [[nodiscard]] std::int64_t FirstLabel() const { return m_first; } // from 0; -1 when none

    // What the user is told ("" when every block fitted).
    [[nodiscard]] QString Message() const;

private:
    std::int64_t m_cut = 0;
    std::int64_t m_first = -1;
    std::int64_t m_last = -1;
};
