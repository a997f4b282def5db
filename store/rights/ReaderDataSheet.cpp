/*
 * Turns a ReaderDossier into the texts of the sheet that tells a reader what the register holds
 * about him. The helpers format each value and show blank texts, zero dates and codes outside
 * their tables as a dash or "nie podano". ReaderDataSheetOf copies the heading and builds the
 * sections in a fixed order: the register record as fields, enrolments by year as a table, loans
 * with today's fines as a table, and a warning section only when some year files could not be read
 * whole.
 */
#include "store/rights/ReaderDataSheet.h"

#include "store/register/Store.h"
#include "store/rights/ReaderDossier.h"
#include "store/text/DateTexts.h"
#include "store/text/NumberTexts.h"
#include "store/text/PolishText.h"

namespace {

// The mark shown for any value the register leaves empty, so no line of the sheet is left blank.
const QString NotGiven = QStringLiteral("—");

template <int N>
QString Text(const ShortText<N>& text)
{
    // The fixed-width field is decoded from Windows-1250 and trimmed, so a field holding only
    // blanks shows as NotGiven rather than as spaces.
    const QString shown = FromCp1250(text.view()).trimmed();
    return shown.isEmpty() ? NotGiven : shown;
}

// A date of the register; 0 is the blank record's "none".
QString Date(TDateTime value)
{
    return value == 0.0 ? NotGiven : DateText(value);
}

QString Gender(uint8_t gender)
{
    // Any code past the end of GenderNames shows "nie podano" instead of reading outside the
    // table.
    return gender < GenderNames.size() ? GenderNames[gender] : QStringLiteral("nie podano");
}

QString Occupation(uint8_t occupation)
{
    // A code within the table shows as its code text followed by its meaning in parentheses; any
    // code beyond it shows "nie podano".
    if (occupation >= OccupationCodes.size())
        return QStringLiteral("nie podano");
    return OccupationCodes[occupation] + QStringLiteral(" (") + OccupationMeanings[occupation]
        + QLatin1Char(')');
}

SheetSection RecordSection(const ReaderDossier& dossier)
{
    const TReaderRecord& r = dossier.Record;
    // A fields-only section: the table and the note are left empty. A withdrawn reader shows the
    // withdrawal date, and a GG number of zero or less shows the dash.
    return { QStringLiteral("Dane w rejestrze czytelników"),
        {
            { QStringLiteral("Numer czytelnika"), QString::number(dossier.ReaderNumber) },
            { QStringLiteral("Nazwisko"), Text(r.Surname) },
            { QStringLiteral("Imię"), Text(r.FirstName) },
            { QStringLiteral("PESEL"), Text(r.Pesel) },
            { QStringLiteral("Płeć"), Gender(r.Gender) },
            { QStringLiteral("Data urodzenia"), Date(r.BirthDate) },
            { QStringLiteral("Ulica i numer"), Text(r.Street) },
            { QStringLiteral("Kod pocztowy"), Text(r.PostalCode) },
            { QStringLiteral("Miejscowość"), Text(r.City) },
            { QStringLiteral("Data zapisu do biblioteki"), Date(r.EnrolDate) },
            { QStringLiteral("Wypisany"),
                r.Withdrawn ? QStringLiteral("tak, z dniem ") + Date(r.WithdrawDate) : QStringLiteral("nie") },
            { QStringLiteral("Telefon"), Text(r.Phone) },
            { QStringLiteral("Numer GG"), r.GgNumber > 0 ? QString::number(r.GgNumber) : NotGiven },
            { QStringLiteral("Skype"), Text(r.SkypeName) },
            { QStringLiteral("E-mail"), Text(r.Email) },
        },
        {}, {} };
}

SheetSection EnrolmentSection(const ReaderDossier& dossier)
{
    // The column widths add up to 1.00 (0.10 + 0.12 + 0.33 + 0.35 + 0.10), one share for each of
    // the five columns.
    SheetSection section { QStringLiteral("Zapisy w kolejnych latach"), {},
        { { QStringLiteral("Rok"), QStringLiteral("Nr karty"), QStringLiteral("Zajęcie"),
              QStringLiteral("Miejsce pracy lub nauki"), QStringLiteral("Wiek") },
            { 0.10, 0.12, 0.33, 0.35, 0.10 }, {} },
        {} };
    // One row per enrolment, in the order of the dossier, which is by year.
    for (const DossierEnrolment& e : dossier.Enrolments) {
        section.Table.Rows.append({ QString::number(e.Year), QString::number(e.CardNumber),
            Occupation(e.Occupation), e.Workplace.isEmpty() ? NotGiven : e.Workplace,
            QString::number(e.Age) });
    }
    // With no enrolments the table keeps its columns but has no rows, and the note says why it is
    // empty.
    if (dossier.Enrolments.empty())
        section.Note = QStringLiteral("Czytelnik nie był zapisany w żadnym roku.");
    return section;
}

QString Returned(const DossierLoan& loan)
{
    // A return date comes first. Otherwise a loan carried into a later year points to that year,
    // whose copy tells whether it came back. Only a loan with neither is shown as not returned.
    if (loan.ReturnDate != 0.0)
        return DateText(loan.ReturnDate);
    if (loan.CarriedTo)
        return QStringLiteral("przeniesiona na rok ") + QString::number(*loan.CarriedTo);
    return QStringLiteral("nie zwrócona");
}

SheetSection LoanSection(const ReaderDossier& dossier)
{
    SheetSection section { QStringLiteral("Wypożyczenia"), {},
        { { QStringLiteral("Rok"), QStringLiteral("Nr książki"), QStringLiteral("Autor i tytuł"),
              QStringLiteral("Wypożyczona"), QStringLiteral("Zwrócona"), QStringLiteral("Kara na dziś") },
            { 0.08, 0.11, 0.33, 0.14, 0.18, 0.16 }, {} },
        {} };
    for (const DossierLoan& loan : dossier.Loans) {
        // The fine column shows an amount only for a loan with Owed set. Carried copies, returned
        // loans and loans not yet overdue show the dash.
        section.Table.Rows.append({ QString::number(loan.Year), QString::number(loan.BookNumber),
            loan.Book.isEmpty() ? NotGiven : loan.Book, DateText(loan.LoanDate), Returned(loan),
            loan.Owed ? MoneyText(loan.Owed->Fine) : NotGiven });
    }
    // The note is always set: either that there were no loans, or the total of fines as of today,
    // which CollectReaderDossier has already summed.
    section.Note = dossier.Loans.empty()
        ? QStringLiteral("Czytelnik nie wypożyczył żadnej książki.")
        : QStringLiteral("Kary do zapłaty na dzień %1: %2.")
              .arg(DateText(dossier.Today), MoneyText(dossier.FinesOwed));
    return section;
}

QString DamagedYearsNote(const std::vector<uint16_t>& years)
{
    QStringList names;
    // Years are listed in the order of DamagedYears and joined with ", ", e.g. "2019, 2021".
    for (const uint16_t year : years)
        names.append(QString::number(year));
    return QStringLiteral("Nie udało się odczytać w całości plików lat: %1. Podano to, co dało "
                          "się z nich odczytać.")
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

// The sender and place-and-date lines come from the dossier's library heading. Title and
// introduction are fixed texts.
ReaderDataSheet ReaderDataSheetOf(const ReaderDossier& dossier)
{
    ReaderDataSheet sheet;
    sheet.Sender = dossier.Heading.Sender;
    sheet.PlaceAndDate = dossier.Heading.PlaceAndDate;
    sheet.Title = QStringLiteral("Dane czytelnika");
    sheet.Introduction = QStringLiteral(
        "Zestawienie wszystkich danych czytelnika przechowywanych w rejestrze biblioteki: dane "
        "osobowe i kontaktowe, zapisy w kolejnych latach oraz wypożyczenia (art. 15 RODO).");
    // The order of the sections is fixed: record, enrolments, loans.
    sheet.Sections = { RecordSection(dossier), EnrolmentSection(dossier), LoanSection(dossier) };
    // The warning section has neither fields nor a table, only its note, and is added only when
    // some year was damaged.
    if (!dossier.DamagedYears.empty())
        sheet.Sections.push_back({ QStringLiteral("Uwaga"), {}, {}, DamagedYearsNote(dossier.DamagedYears) });
    return sheet;
}
