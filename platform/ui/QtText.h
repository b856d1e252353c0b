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

// The text as a message or a tip shows it: a carriage return, alone or before a line feed, breaks
// the line, as on the system the texts were written for.
inline QString toShownQString(const std::string& text)
{
    QString shown = toQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

inline std::string toBytes(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace platform
