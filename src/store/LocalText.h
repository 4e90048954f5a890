#pragma once

#include <QString>

#include <string>

namespace quorvel {

// The stores keep text as bytes in the 8-bit encoding, which Qt takes to be UTF-8 on Linux
// whatever the locale says; the windows show QStrings. The direct conversion spares a 1 MB
// article body the general encoder's threefold buffer.
inline QString fromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes);
}

inline std::string toBytes(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace quorvel
