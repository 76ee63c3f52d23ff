#pragma once

#include <QString>

#include <vector>

// A text block's words on a label read from a label file: ${1} or ${文本}
// is the label's whole text, ${行N} its Nth line (from 1; CR, LF and CR LF
// end lines, a line it lacks is empty), $$ one $; everything else, another
// ${…} or an unclosed one included, stands as written. Compiled once per
// painter, expanded for each label as it is painted.
class CBlockText
{
public:
    explicit CBlockText(const QString& words);

    // Whether the words name no part of the label: the same on every label.
    [[nodiscard]] bool Fixed() const { return m_fixed; }
    [[nodiscard]] QString Expand(const QString& label) const;

private:
    struct Piece
    {
        QString text;  // words, when line is -1
        int line = -1; // 0: the whole text; n: the nth line
    };

    std::vector<Piece> m_pieces;
    bool m_fixed = true;
};
