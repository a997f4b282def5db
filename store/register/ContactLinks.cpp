#include "store/register/ContactLinks.h"

#include "store/text/PolishText.h"

namespace {

const QString EmailQuery = QStringLiteral("subject=Biblioteka&body=Przypomnienie+o+książkach");

// The stored text as the link's path and nothing more: "?" and "#" would start a query or a
// fragment of the text's own making (attach=..., cc=...), "&" would end an address inside a
// query, "%" would start an escape, and a leading "//" would start a host; each is
// percent-encoded. What else a link cannot carry as it stands (blanks, Polish letters) QUrl
// percent-encodes in UTF-8.
QUrl PathLink(const QString& scheme, const QString& text)
{
    QString path = text;
    path.replace(QLatin1Char('%'), QLatin1String("%25"))
        .replace(QLatin1Char('?'), QLatin1String("%3F"))
        .replace(QLatin1Char('#'), QLatin1String("%23"))
        .replace(QLatin1Char('&'), QLatin1String("%26"));
    if (path.startsWith(QLatin1Char('/')))
        path.replace(0, 1, QLatin1String("%2F"));
    QUrl link;
    link.setScheme(scheme);
    link.setPath(path, QUrl::TolerantMode);
    return link;
}

} // namespace

QUrl GgLink(int32_t ggNumber)
{
    // Written "GG://<number>", the number would be read as a host and rewritten as an
    // IPv4 address (123 -> 0.0.0.123), and a negative one would be refused; as the
    // scheme's path it reaches the opener digit for digit.
    return PathLink(QStringLiteral("gg"), QString::number(ggNumber));
}

QUrl SkypeLink(const TReaderRecord& reader)
{
    return PathLink(QStringLiteral("skype"), FromCp1250(reader.SkypeName.bytes()));
}

QUrl EmailLink(const TReaderRecord& reader)
{
    QUrl link = PathLink(QStringLiteral("mailto"), FromCp1250(reader.Email.bytes()));
    link.setQuery(EmailQuery, QUrl::TolerantMode);
    return link;
}
