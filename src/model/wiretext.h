#pragma once

#include <QString>

// Texts the wire uses everywhere: the line end of a TCP request and the flags.
namespace WireText {

inline const QString crlf = QStringLiteral("\r\n");
inline const QString zero = QStringLiteral("0");
inline const QString one = QStringLiteral("1");

} // namespace WireText
