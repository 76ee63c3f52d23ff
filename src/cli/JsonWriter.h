#pragma once

#include <QByteArray>
#include <QStringView>

// Appends text as a JSON string literal in UTF-8: quotes, backslashes and
// control characters escaped, everything else as it is.
void AppendJsonString(QByteArray& out, QStringView text);
