#include "store/text/QuotedExcerpt.h"

#include <QStringBuilder>

#include <algorithm>

namespace {

constexpr qsizetype MostShownCharacters = 60;
// A character takes at most four bytes of UTF-8: this many decode to more than are shown,
// and a character cut at the end of them lies beyond what is shown.
constexpr qsizetype DecodedBytes = 4 * (MostShownCharacters + 1);

} // namespace

QString Excerpt(QStringView text)
{
    if (text.size() <= MostShownCharacters)
        return text.toString();
    QStringView shown = text.first(MostShownCharacters);
    if (shown.back().isHighSurrogate())   // never half a character
        shown.chop(1);
    return shown % u'…';
}

QString QuotedExcerpt(QStringView text)
{
    return u'„' % Excerpt(text) % u'”';
}

QString QuotedExcerpt(QByteArrayView utf8)
{
    return QuotedExcerpt(QString::fromUtf8(utf8.first(std::min(utf8.size(), DecodedBytes))));
}
