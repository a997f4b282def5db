/*
 * Draws Polish personal names, towns, street addresses and workplaces from fixed word lists, and
 * turns names into lower-case ASCII logins. Every draw goes through the caller's BenchRandom, one
 * number per pick, so the order of the calls fixes which words a given seed yields. Surnames are
 * listed only in their masculine form, and FeminineSurname derives the feminine one whenever
 * RandomPersonName has chosen a woman.
 */
#include "bench/PolishNames.h"

#include <array>

namespace {

// Returns one entry of a fixed list as a QString, the index coming from a single random.below(N)
// draw; N is taken from the array's type, so the list's length and the draw cannot disagree.
template <size_t N>
QString Pick(BenchRandom& random, const std::array<const char16_t*, N>& list)
{
    return QString::fromUtf16(list[static_cast<size_t>(random.below(static_cast<int>(N)))]);
}

// Masculine forms; the adjectival ones (-ski, -cki, -dzki, -ny) take -a for women.
const std::array<const char16_t*, 90> Surnames = {
    u"Nowak", u"Kowalski", u"Wiśniewski", u"Wójcik", u"Kowalczyk", u"Kamiński",
    u"Lewandowski", u"Zieliński", u"Szymański", u"Woźniak", u"Dąbrowski", u"Kozłowski",
    u"Jankowski", u"Mazur", u"Wojciechowski", u"Kwiatkowski", u"Krawczyk", u"Kaczmarek",
    u"Piotrowski", u"Grabowski", u"Zając", u"Pawłowski", u"Michalski", u"Król",
    u"Wieczorek", u"Jabłoński", u"Wróbel", u"Nowakowski", u"Majewski", u"Olszewski",
    u"Stępień", u"Malinowski", u"Jaworski", u"Adamczyk", u"Dudek", u"Nowicki",
    u"Pawlak", u"Górski", u"Witkowski", u"Sikora", u"Walczak", u"Baran",
    u"Rutkowski", u"Michalak", u"Szewczyk", u"Ostrowski", u"Tomaszewski", u"Pietrzak",
    u"Zalewski", u"Wróblewski", u"Jasiński", u"Marciniak", u"Bąk", u"Zawadzki",
    u"Sadowski", u"Jakubowski", u"Duda", u"Włodarczyk", u"Wilk", u"Chmielewski",
    u"Borkowski", u"Sokołowski", u"Szczepański", u"Sawicki", u"Lis", u"Kucharski",
    u"Kalinowski", u"Wysocki", u"Mazurek", u"Kubiak", u"Maciejewski", u"Czarnecki",
    u"Kołodziej", u"Urbański", u"Kaźmierczak", u"Sobczak", u"Konieczny", u"Głowacki",
    u"Zakrzewski", u"Krupa", u"Wasilewski", u"Łukasiewicz", u"Żak", u"Ślusarczyk",
    u"Źrebiec", u"Śliwiński", u"Łuczak", u"Żukowski", u"Ćwikliński", u"Ożóg",
};

const std::array<const char16_t*, 32> FemaleNames = {
    u"Anna", u"Maria", u"Katarzyna", u"Małgorzata", u"Agnieszka", u"Barbara", u"Ewa",
    u"Krystyna", u"Elżbieta", u"Zofia", u"Joanna", u"Magdalena", u"Monika", u"Teresa",
    u"Danuta", u"Natalia", u"Julia", u"Aleksandra", u"Karolina", u"Marta", u"Beata",
    u"Dorota", u"Halina", u"Jadwiga", u"Grażyna", u"Bożena", u"Urszula", u"Żaneta",
    u"Łucja", u"Jolanta", u"Weronika", u"Małgosia",
};

const std::array<const char16_t*, 32> MaleNames = {
    u"Jan", u"Andrzej", u"Piotr", u"Krzysztof", u"Stanisław", u"Tomasz", u"Paweł",
    u"Józef", u"Marcin", u"Marek", u"Michał", u"Grzegorz", u"Jerzy", u"Tadeusz", u"Adam",
    u"Łukasz", u"Zbigniew", u"Ryszard", u"Dariusz", u"Henryk", u"Mariusz", u"Kazimierz",
    u"Wojciech", u"Robert", u"Mateusz", u"Maciej", u"Jakub", u"Bartłomiej", u"Zdzisław",
    u"Sławomir", u"Ignacy", u"Wiesław",
};

const std::array<const char16_t*, 16> Cities = {
    u"Kraków", u"Wieliczka", u"Skawina", u"Niepołomice", u"Myślenice", u"Bochnia",
    u"Łódź", u"Gdańsk", u"Poznań", u"Wrocław", u"Zielonki", u"Świątniki Górne",
    u"Zabierzów", u"Mogilany", u"Kłaj", u"Słomniki",
};

const std::array<const char16_t*, 16> Streets = {
    u"Długa", u"Krótka", u"Kościuszki", u"Mickiewicza", u"Słowackiego", u"Piłsudskiego",
    u"Polna", u"Leśna", u"Ogrodowa", u"Łąkowa", u"Źródlana", u"Żeromskiego",
    u"Świętokrzyska", u"Różana", u"Wąska", u"Szkolna",
};

const std::array<const char16_t*, 12> Workplaces = {
    u"Szkoła Podstawowa nr 5", u"Uniwersytet Jagielloński", u"Emeryt", u"Urząd Gminy",
    u"Liceum im. M. Kopernika", u"Przedszkole Słoneczko", u"Huta im. T. Sendzimira",
    u"Szpital Powiatowy", u"Gospodarstwo rolne", u"Politechnika Krakowska",
    u"Bezrobotny", u"Zakład Energetyczny",
};

// Feminises adjectival surnames by dropping the last letter and adding 'a': Kowalski gives
// Kowalska, Zawadzki gives Zawadzka, Konieczny gives Konieczna. A surname with none of the
// endings, such as Nowak, comes back unchanged.
QString FeminineSurname(const QString& surname)
{
    for (const QLatin1StringView ending : { QLatin1StringView("ski"), QLatin1StringView("cki"),
                                            QLatin1StringView("dzki"), QLatin1StringView("ny") }) {
        if (surname.endsWith(ending))
            return surname.chopped(1) + QLatin1Char('a');
    }
    return surname;
}

} // namespace

PersonName RandomPersonName(BenchRandom& random)
{
    PersonName name;
    // The gender is drawn first because the first-name choice and the surname lambda both read it;
    // moving any draw changes every name a seed produces after it.
    name.female = random.chance(0.55);
    name.firstName = name.female ? Pick(random, FemaleNames) : Pick(random, MaleNames);
    // Each call draws its own masculine surname and feminises it separately, so both parts of a
    // woman's double-barrelled name take the feminine form, e.g. Kowalska-Wiśniewska.
    const auto surname = [&] {
        const QString masculine = Pick(random, Surnames);
        return name.female ? FeminineSurname(masculine) : masculine;
    };
    name.surname = surname();
    if (random.chance(0.04))
        name.surname += QLatin1Char('-') + surname();
    return name;
}

QString RandomCity(BenchRandom& random)
{
    return Pick(random, Cities);
}

QString RandomStreet(BenchRandom& random)
{
    // Builds "ul. ", a street and a house number, e.g. "ul. Polna 17"; in about four cases of ten
    // a flat number follows after a slash, as in "ul. Polna 17/3".
    QString street = QStringLiteral("ul. ") + Pick(random, Streets) + QLatin1Char(' ')
        + QString::number(random.between(1, 180));
    if (random.chance(0.4))
        street += QLatin1Char('/') + QString::number(random.between(1, 60));
    return street;
}

QString RandomWorkplace(BenchRandom& random)
{
    return Pick(random, Workplaces);
}

QString AsciiLogin(const QString& text)
{
    static const QString from = QStringLiteral("ąćęłńóśźż");
    static const QString to = QStringLiteral("acelnoszz");
    QString login = text.toLower();
    // Lower-casing first turns capitals such as Ł or Ż into the small forms, which are the only
    // ones in from. from and to are parallel by position, nine letters each, so the index found in
    // one picks the replacement in the other; any other character, '.' and '-' included, is kept,
    // e.g. "Łukasz.Żak" becomes "lukasz.zak".
    for (QChar& c : login) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to[at];
    }
    return login;
}
