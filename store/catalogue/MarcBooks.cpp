/*
 * Reads a book's author, title, year and ISBN out of a parsed MARC record, and lists the values of
 * a chosen subfield. Each lookup scans the record's fields in their order and takes the first
 * field and subfield that give a usable value. Author and title then go through
 * WithoutLinkingPunctuation to drop the separators left at their ends. DescribedBook leaves the
 * number at zero, so one description can be copied for each number SubfieldValues returns.
 */
#include "store/catalogue/MarcBooks.h"

#include <QRegularExpression>

#include <initializer_list>

namespace {

// The first value of subfield `code` in the first field `tag` that has it.
QString FirstValue(const MarcRecord& record, QStringView tag, char code)
{
    for (const MarcField& field : record.Fields) {
        if (field.Tag != tag)
            continue;
        for (const MarcSubfield& subfield : field.Subfields) {
            // Blank values are passed over, so a later field with the same tag can still supply
            // the value; the value is returned untrimmed.
            if (subfield.Code == code && !subfield.Value.trimmed().isEmpty())
                return subfield.Value;
        }
    }
    return {};
}

// Without the ISBD punctuation that links it to the next part (" /", " :", " ;", " =", ",")
// and without the period that ends a MARC field, unless it ends an initial or an ellipsis.
QString WithoutLinkingPunctuation(QString text)
{
    static const QString Linking = QStringLiteral(" /:;=,");
    text = text.trimmed();
    // Strips any run of these characters together with the spaces between them, e.g. "Tytuł /"
    // becomes "Tytuł".
    while (!text.isEmpty() && Linking.contains(text.back()))
        text.chop(1);
    // The period goes only after a lowercase letter: "Kowalski, Jan." becomes "Kowalski, Jan",
    // while "Kowalski, J.", "1999." and "..." keep theirs.
    if (text.size() >= 3 && text.back() == u'.' && text[text.size() - 2].isLower())
        text.chop(1);
    return text;
}

QString Year(const MarcRecord& record)
{
    // The lookarounds stop the match from being part of a longer number, so "c1999." gives "1999"
    // but "12345" gives nothing.
    static const QRegularExpression FourDigits(QStringLiteral("(?<!\\d)\\d{4}(?!\\d)"));
    // Every 264 field is tried before any 260, and only the $c subfields count.
    for (const QStringView tag : { u"264", u"260" }) {
        for (const MarcField& field : record.Fields) {
            if (field.Tag != tag)
                continue;
            for (const MarcSubfield& subfield : field.Subfields) {
                const QRegularExpressionMatch year = FourDigits.match(subfield.Value);
                if (subfield.Code == 'c' && year.hasMatch())
                    return year.captured();
            }
        }
    }
    return {};
}

QString Author(const MarcRecord& record)
{
    for (const QStringView tag : { u"100", u"110", u"111", u"700" }) {
        const QString author = FirstValue(record, tag, 'a');
        if (!author.isEmpty())
            return WithoutLinkingPunctuation(author);
    }
    return {};
}

QString Title(const MarcRecord& record)
{
    const QString title = FirstValue(record, u"245", 'a').trimmed();
    const QString remainder = FirstValue(record, u"245", 'b').trimmed();
    // Only the end of the joined text is cleaned: $a "Tytuł :" and $b "podtytuł /" give "Tytuł :
    // podtytuł".
    return WithoutLinkingPunctuation(remainder.isEmpty() ? title : title + u' ' + remainder);
}

} // namespace

QString SubfieldName(const MarcSubfieldChoice& subfield)
{
    return QStringLiteral("%1 $%2").arg(subfield.Tag).arg(QLatin1Char(subfield.Code));
}

CatalogueBook DescribedBook(const MarcRecord& record)
{
    // An ISBN is often followed by what it identifies: "978-83-240-1234-5 (oprawa)".
    const QString isbn = FirstValue(record, u"020", 'a').trimmed().section(u' ', 0, 0);
    // The number is 0 here, and the last member is left at its default.
    return { 0, Author(record), Title(record), Year(record), isbn, {} };
}

QStringList SubfieldValues(const MarcRecord& record, const MarcSubfieldChoice& subfield)
{
    QStringList values;
    // Every field with the tag is used, so repeated holdings fields give one value per copy; the
    // values may be blank or untrimmed.
    for (const MarcField& field : record.Fields) {
        if (field.Tag != subfield.Tag)
            continue;
        for (const MarcSubfield& each : field.Subfields) {
            if (each.Code == subfield.Code)
                values << each.Value;
        }
    }
    return values;
}
