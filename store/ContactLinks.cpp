#include "store/ContactLinks.h"

#include "store/PolishText.h"

namespace {

const QString EmailQuery = QStringLiteral("?subject=Biblioteka&body=Przypomnienie+o+książkach");

QUrl Link(const QString& text)
{
    // Tolerant parsing percent-encodes what the text cannot carry and keeps the rest.
    return QUrl(text, QUrl::TolerantMode);
}

} // namespace

QUrl GgLink(int32_t ggNumber)
{
    // Written "GG://<number>", the number would be read as a host and rewritten as an
    // IPv4 address (123 -> 0.0.0.123), and a negative one would be refused; as the
    // scheme's path it reaches the opener digit for digit.
    return Link(QStringLiteral("GG:") + QString::number(ggNumber));
}

QUrl SkypeLink(const TReaderRecord& reader)
{
    return Link(QStringLiteral("Skype:") + FromCp1250(reader.SkypeName.bytes()));
}

QUrl EmailLink(const TReaderRecord& reader)
{
    return Link(QStringLiteral("mailto:") + FromCp1250(reader.Email.bytes()) + EmailQuery);
}
