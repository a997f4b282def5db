/*
 * Builds one reader's dossier in two steps. TakeReaderDossierSource copies, on the store's thread,
 * the reader's record, the register years, the heading and the fine settings. CollectReaderDossier
 * then walks every year file on any thread and gathers the reader's enrolments and loans. It links
 * copies of the same loan across year files and counts fines only for the copy left uncarried.
 */
#include "store/rights/ReaderDossier.h"

#include "store/catalogue/Catalogue.h"
#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include <unordered_map>

ReaderDossierSource TakeReaderDossierSource(const Store& store, int32_t reader)
{
    // For an unknown reader number the record is value-initialised, so the dossier shows blanks
    // rather than failing.
    return { reader, store.hasReader(reader) ? store.reader(reader) : TReaderRecord {}, TakeRegisterYears(store, reader), LibraryHeadingOf(store),
        store.Today, store.LoanPeriodDays, store.FinePerDay };
}

ReaderDossier CollectReaderDossier(const ReaderDossierSource& source, const Catalogue* catalogue)
{
    ReaderDossier dossier;
    dossier.ReaderNumber = source.ReaderNumber;
    dossier.Record = source.Record;
    dossier.Heading = source.Heading;
    dossier.Today = source.Today;
    // Where each loan's latest copy stands in dossier.Loans.
    std::unordered_map<LoanKey, size_t, LoanKeyHash> latestCopy;

    ForEachYear(source.Years, [&](const YearRecords& year) {
        // A damaged year is listed but still contributes whatever members and loans were read from
        // it.
        if (year.Damaged)
            dossier.DamagedYears.push_back(year.Year);
        for (const TYearMember& member : year.Members) {
            if (member.ReaderNumber == source.ReaderNumber)
                dossier.Enrolments.push_back({ year.Year, member.CardNumber, member.Occupation,
                    FromCp1250(member.Workplace.view()).trimmed(), member.Age });
        }
        for (const TLoanRecord& loan : year.Loans) {
            if (loan.ReaderNumber != source.ReaderNumber)
                continue;
            DossierLoan entry { year.Year, loan.BookNumber, {}, loan.LoanDate, loan.ReturnDate, {}, {} };
            if (catalogue)
                entry.Book = BookCaption(*catalogue, loan.BookNumber);
            // The first copy of a loan key stores its index. A later copy with the same key marks
            // the earlier one as carried into this year when the years differ, then becomes the
            // latest. Example: copies in 2020 and 2021 give the 2020 entry CarriedTo = 2021.
            const auto [found, first] = latestCopy.try_emplace(KeyOf(loan), dossier.Loans.size());
            if (!first) {
                DossierLoan& earlier = dossier.Loans[found->second];
                if (earlier.Year != year.Year)
                    earlier.CarriedTo = year.Year;
                found->second = dossier.Loans.size();
            }
            dossier.Loans.push_back(entry);
        }
    });

    // Only a loan's latest copy owes anything: an earlier one was carried on.
    for (DossierLoan& loan : dossier.Loans) {
        if (loan.CarriedTo)
            continue;
        // The loan is rebuilt as a TLoanRecord so that FineOwed judges it as it would a year-file
        // record.
        const TLoanRecord record { source.ReaderNumber, loan.LoanDate, loan.ReturnDate, loan.BookNumber };
        loan.Owed = FineOwed(record, source.Today, source.LoanPeriodDays, source.FinePerDay);
        if (loan.Owed)
            dossier.FinesOwed = SaturatingSum(dossier.FinesOwed, loan.Owed->Fine);
    }
    return dossier;
}
