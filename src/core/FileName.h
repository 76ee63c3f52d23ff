#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes on Linux and need not be valid UTF-8: a GBK name from
// a zip made on Chinese Windows is one. Qt turns such bytes into U+FFFD and
// loses the name. Here every byte that is not part of a well-formed UTF-8
// sequence is kept in the QString as a lone surrogate U+DC80 + byte, so the
// name goes back to exactly the bytes it came from. Use these wherever a
// name from outside (command line, drops) is opened; Display for messages.
namespace FileName {

// The name for bytes from the system (argv, a directory entry, a URI).
[[nodiscard]] QString FromNative(const QByteArray& bytes);

// The system's bytes for a name made by FromNative (or any ordinary QString).
[[nodiscard]] QByteArray ToNative(const QString& name);

// Whether the name holds bytes that are not UTF-8.
[[nodiscard]] bool HasRawBytes(const QString& name);

// The name for people: UTF-8 as it is; each run of other bytes decoded as
// the Chinese Windows code page would, leniently (what cannot be read shows
// as U+FFFD). Native separators.
[[nodiscard]] QString Display(const QString& name);

// Whether the name came back from a place that had to replace bytes it
// could not show (Qt's file dialog gives U+FFFD for a name that is not
// UTF-8) and no file of that name exists.
[[nodiscard]] bool LostInDecoding(const QString& name);

// The message for such a name.
[[nodiscard]] QString LostInDecodingMessage(const QString& name);

// The absolute, cleaned name (no symbolic links resolved), bytes kept.
[[nodiscard]] QString Absolute(const QString& name);

// The last part of the name, bytes kept.
[[nodiscard]] QString BaseName(const QString& name);

} // namespace FileName
