#pragma once

#include <QString>

#include <string>

namespace platform {

// The program's texts are UTF-8 bytes; Qt shows them decoded, bytes that are not valid UTF-8
// replaced.
inline QString toQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toBytes(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace platform
