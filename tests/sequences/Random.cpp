/*
 * Builds the texts a sequence types, using only the engine's own draws (below, between, chance and
 * pick), so one seed always gives the same texts in the same order. It draws names from two fixed
 * lists and sometimes lower-cases them or pads them with blanks, and it makes texts of mixed
 * shape, digit strings and whole numbers that are now and then empty or not numbers at all.
 */
#include "Random.h"

#include <QStringList>

namespace seq {

namespace {

const QStringList Surnames = { QStringLiteral("Kowalski"), QStringLiteral("Nowak"),
    QStringLiteral("Łukasiewicz"), QStringLiteral("Żółkiewska"), QStringLiteral("Ślązak"),
    QStringLiteral("Wiśniewska"), QStringLiteral("Ćwik"), QStringLiteral("Źrebiec"),
    QStringLiteral("Kowalczyk"), QStringLiteral("Lis"), QStringLiteral("Ąbecki"),
    QStringLiteral("Brzęczyszczykiewicz") };
const QStringList FirstNames = { QStringLiteral("Jan"), QStringLiteral("Łucja"),
    QStringLiteral("Józef"), QStringLiteral("Ewa"), QStringLiteral("Zdzisław"),
    QStringLiteral("Małgorzata"), QStringLiteral("Jędrzej"), QStringLiteral("Ścibor"),
    QStringLiteral("Anna Maria") };
// Letters typed into long and odd texts: Polish, plain, digits, punctuation, a non-breaking
// space, typographic quotes, and 'ñ' and '→', which Windows-1250 cannot hold.
const QString Alphabet = QStringLiteral(
    "aąbcćdeęfghijklłmnńoóprsśtuwyzźżAĄBCĆDEĘFGHIJKLŁMNŃOÓPRSŚTUWYZŹŻ0123456789 -.,:'/\u00a0„”ñ→");

} // namespace

// A surname or a first name with equal odds. Then 30% of results are lower-cased and 15% get two
// blanks before and one after, so the field rules have blanks to trim.
QString Random::name()
{
    QString text = chance(0.5) ? pick(Surnames) : pick(FirstNames);
    if (chance(0.3))
        text = text.toLower();
    if (chance(0.15))
        text = QStringLiteral("  ") + text + QLatin1Char(' ');
    return text;
}

QString Random::anyText()
{
    // There are six equal cases: one in six is empty, one in six is a run of 60 to 190 characters
    // from Alphabet, one in six is 1 to 13 digits, and the other three give a name, so a name
    // comes half the time.
    switch (below(6)) {
    case 0:
        return QString();
    case 1: {
        QString text;
        const int length = between(60, 190);
        for (int i = 0; i < length; ++i)
            text += Alphabet[below(static_cast<int>(Alphabet.size()))];
        return text;
    }
    case 2:
        return digits(between(1, 13));
    default:
        return name();
    }
}

QString Random::digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + below(10));
    return text;
}

QString Random::typedNumber(int low, int high)
{
    // There are ten equal cases: one empty, one the fixed "12a" with a letter after the digits,
    // one number with a leading blank, and seven plain numbers between low and high inclusive.
    switch (below(10)) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("12a");
    case 2:
        return QStringLiteral(" ") + QString::number(between(low, high));
    default:
        return QString::number(between(low, high));
    }
}

} // namespace seq
