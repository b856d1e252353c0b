#include "platform/files/NameOrder.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace platform::files {

namespace {

// The locale that orders text for the user, as the C library chooses it from the environment. The
// C locale and names Qt does not know carry no rules of their own: they get the Unicode default
// order, which English uses unchanged, rather than the raw code points.
QLocale collationLocale()
{
    for (const char* variable : { "LC_ALL", "LC_COLLATE", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const QLocale locale(QString::fromLatin1(value));
            if (locale.language() != QLocale::C)
                return locale;
            break;
        }
    }
    return QLocale(QLocale::English);
}

struct Keyed {
    QCollatorSortKey key;
    std::string name;
};

} // namespace

void sortByName(std::vector<std::string>& names)
{
    QCollator collator(collationLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);

    // One key per name: comparing keys is a byte comparison, where comparing the names through
    // the collator would redo the locale's work at every step of the sort.
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.push_back({ collator.sortKey(QString::fromUtf8(name)), std::move(name) });
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& left, const Keyed& right) {
        const int order = left.key.compare(right.key);
        return order != 0 ? order < 0 : left.name < right.name;
    });
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].name);
}

} // namespace platform::files
