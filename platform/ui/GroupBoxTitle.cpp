#include "platform/ui/GroupBoxTitle.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {

namespace {

// Where the style puts the title `text` in the box.
QRect labelRect(const QGroupBox& box, const QString& text)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = text;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return box.style()->subControlRect(
        QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
}

} // namespace

QString elidedInTheMiddle(const QString& text, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    // Where each character starts, so that none is cut in two (a letter and its accents, an
    // emoji of several code points).
    QList<qsizetype> starts { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        starts.push_back(at);
    const qsizetype characters = starts.size() - 1;
    const auto keeping = [&](qsizetype kept) {
        return text.left(starts[(kept + 1) / 2]) + QChar(0x2026)
            + text.mid(starts[characters - kept / 2]);
    };
    // The most characters that fit, found by halving: each one more makes the text no narrower.
    qsizetype fits = 0;
    qsizetype tooMany = characters;
    while (tooMany - fits > 1) {
        const qsizetype kept = fits + (tooMany - fits) / 2;
        if (metrics.horizontalAdvance(keeping(kept)) <= room)
            fits = kept;
        else
            tooMany = kept;
    }
    return keeping(fits);
}

QString fittedTitle(const QGroupBox& box, const QString& caption)
{
    const QFontMetrics metrics = box.fontMetrics();
    // A title of one letter shows where titles start and what the style adds around the text.
    const QRect letter = labelRect(box, QStringLiteral("x"));
    const int margin = letter.left();
    const int padding = letter.width() - metrics.horizontalAdvance(QLatin1Char('x'));
    int end = box.width() - margin;
    if (const QWidget* parent = box.parentWidget()) {
        const QRect line(box.x() + margin, box.y() + letter.top(), box.width(), letter.height());
        // Controls made later lie above the box, after it among its parent's children.
        const QObjectList& siblings = parent->children();
        const auto above = std::find(siblings.begin(), siblings.end(), &box);
        for (auto sibling = above; sibling != siblings.end(); ++sibling) {
            const auto* control = qobject_cast<const QWidget*>(*sibling);
            if (control && control != &box && !control->isHidden() && !control->isWindow()
                && control->geometry().intersects(line))
                end = std::min(end, control->x() - box.x() - margin);
        }
    }
    return elidedInTheMiddle(caption, metrics, end - margin - padding);
}

} // namespace platform
