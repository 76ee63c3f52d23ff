#pragma once

#include <QString>

// Menus, buttons and tabs take a "&" as the mark of the shortcut letter
// after it. A file name shown there must show its "&" instead.
namespace Mnemonic {

// The text with every "&" doubled, so that it shows as it is.
[[nodiscard]] inline QString Escaped(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

} // namespace Mnemonic
