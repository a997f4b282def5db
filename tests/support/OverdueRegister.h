#pragma once

#include "store/register/Store.h"
#include "store/text/DateTexts.h"
#include "store/text/PolishText.h"

// A small register with overdue loans, for the reminder letters and the overdue readers'
// CSV. Today is 2012-03-01, the lending period 14 days, the fine 0,125 zł a day (so
// amounts fall on half cents). In the order of the report: Kowalski holds books 7 (15 days
// overdue) and 9 (46 days), Żak book 123456789 (lent exactly 14 days ago: 0 days), Nowak
// book 12 (6 days); Kowalski's book 42 is still in time, Nowak's book 8 came back.
// Wiśniewska (reader 4) is enrolled and holds nothing.
inline void FillOverdueRegister(Store& s)
{
    const auto reader = [](const char* surname, const char* firstName, uint8_t gender,
                            const char* street, const char* postalCode, const char* city,
                            const char* phone, const char* email) {
        TReaderRecord r {};
        r.Surname.assign(ToCp1250(QString::fromUtf8(surname)));
        r.FirstName.assign(ToCp1250(QString::fromUtf8(firstName)));
        r.Gender = gender;
        r.Street.assign(ToCp1250(QString::fromUtf8(street)));
        r.PostalCode.assign(ToCp1250(QString::fromUtf8(postalCode)));
        r.City.assign(ToCp1250(QString::fromUtf8(city)));
        r.Phone.assign(ToCp1250(QString::fromUtf8(phone)));
        r.Email.assign(ToCp1250(QString::fromUtf8(email)));
        return r;
    };
    const auto day = [](int year, int month, int dayOfMonth) {
        return ToDateTime(QDate(year, month, dayOfMonth));
    };

    s.Readers = {
        reader("KOWALSKI", "JAN", 1, "UL. DŁUGA 5", "87-200", "WĄBRZEŹNO", "600 100 200",
            "jan@example.pl"),
        // A new reader's blank fields are spaces.
        reader("NOWAK", "ŁUCJA", 0, "                                                  ",
            "      ", "                                                  ", "            ", ""),
        reader("ŻAK", "JÓZEF", NoChoice, "OS. \"ŚWIERKOWE\" 3/7", "87-214", "PŁUŻNICA", "", ""),
        reader("WIŚNIEWSKA", "ANNA", 0, "UL. POLNA 2", "87-200", "WĄBRZEŹNO", "", ""),
    };
    s.ReaderOrder = { 1, 2, 3, 4 };
    s.Members = {};
    for (const auto& [readerNumber, card] : { std::pair { 2, 1 }, { 3, 2 }, { 1, 3 }, { 4, 4 } }) {
        TYearMember member {};
        member.ReaderNumber = readerNumber;
        member.CardNumber = card;
        s.Members.push_back(member);
    }
    s.Loans = {
        { 1, day(2012, 2, 1), 0.0, 7 },
        { 3, day(2012, 2, 16), 0.0, 123456789 },
        { 1, day(2012, 2, 20), 0.0, 42 },
        { 2, day(2011, 12, 1), day(2011, 12, 21), 8 },
        { 1, day(2012, 1, 1), 0.0, 9 },
        { 2, day(2012, 2, 10), 0.0, 12 },
    };
    s.Today = day(2012, 3, 1);
    s.LoanPeriodDays = 14;
    s.FinePerDay = 1250;
    s.LibraryName = QStringLiteral("Gminna Biblioteka Publiczna w Płużnicy");
    s.LibraryStreet = QStringLiteral("ul. Szkolna 1");
    s.LibraryPostalCode = QStringLiteral("87-214");
    s.LibraryTown = QStringLiteral("Płużnica");
    s.CheckArrears();
}
