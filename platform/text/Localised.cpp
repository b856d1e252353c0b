/*
 * Looks up localised texts in one English table, read from a Qt resource file on first use and
 * kept for the life of the process. Each line holds a key, a tab and the text. Backslash escapes
 * stand for line breaks, and blank lines and lines starting with "#" are skipped.
 */
#include "platform/text/Localised.h"

#include "platform/errors/RuntimeException.h"

#include <QByteArray>
#include <QFile>

#include <unordered_map>

namespace platform {

namespace {

using Table = std::unordered_map<std::string, std::string>;

constexpr const char* englishTexts = ":/texts/en.txt";

// "\r", "\n" and "\\" stand for a carriage return, a line feed and a backslash.
std::string unescaped(const QByteArray& text)
{
    std::string result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A trailing backslash has no next character and is copied as is; an unknown escape such
        // as "\t" keeps both bytes.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == 'r' || next == 'n' || next == '\\')) {
            result += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

Table loadTable()
{
    QFile file(englishTexts);
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(std::string("Cannot read the localised texts ") + englishTexts);
    Table table;
    // Splitting on line feeds and then dropping a trailing carriage return reads files with either
    // line ending.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            throw InvalidArgumentException(
                "A localised text has no key: \"" + line.toStdString() + "\"");
        // Only the first tab splits, so the text may hold tabs; for a duplicate key emplace keeps
        // the first line's text.
        table.emplace(line.left(tab).toStdString(), unescaped(line.mid(tab + 1)));
    }
    return table;
}

} // namespace

std::string localised(const std::string& key, const std::string& /*language*/)
{
    // Only the English texts ship, so every language, the user's included, reads them.
    static const Table english = loadTable();
    const auto found = english.find(key);
    if (found == english.end())
        throw InvalidArgumentException("No localised text for the key \"" + key + "\"");
    return found->second;
}

} // namespace platform
