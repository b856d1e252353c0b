#include "platform/ui/ShowURL.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/QtText.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace platform {

namespace {

// "mailto:", "https://"... but not the host and port of "localhost:8080/page".
bool namesScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    return scheme.match(address).hasMatch();
}

bool isWebPage(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

QUrl urlOf(const std::string& address)
{
    const QString text = toQString(address).trimmed();
    const QUrl url(namesScheme(text) ? text : QStringLiteral("http://") + text);
    if (text.isEmpty() || !url.isValid() || (isWebPage(url) && url.host().isEmpty()))
        throw InvalidArgumentException("\"" + address + "\" is not a web address.");
    return url;
}

} // namespace

void ShowURL(const std::string& address)
{
    requireMainThread();
    // Fully encoded, so the seam receives a percent-encoded string.
    const std::string url = toBytes(urlOf(address).toString(QUrl::FullyEncoded));
    if (!showURLSeam()(url))
        throw UnsupportedOperationException("The desktop could not open " + url + ".");
}

Seam<bool(const std::string& url)>& showURLSeam()
{
    static Seam<bool(const std::string&)> seam([](const std::string& url) {
        // Parsed strictly, so text that is not already a valid encoded URL fails to open.
        return QDesktopServices::openUrl(QUrl(toQString(url), QUrl::StrictMode));
    });
    return seam;
}

} // namespace platform
