#pragma once

#include <QString>

#include <string>

namespace quorvel {

// The stores keep text as bytes in the user's 8-bit encoding; the windows show QStrings.
inline QString fromBytes(const std::string &bytes)
{
    return QString::fromLocal8Bit(bytes);
}

inline std::string toBytes(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace quorvel
