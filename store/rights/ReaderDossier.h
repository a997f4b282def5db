#pragma once

#include "store/circulation/Arrears.h"
#include "store/register/Records.h"
#include "store/register/RegisterYears.h"
#include "store/reports/LibraryHeading.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class Catalogue;
class Store;

// Everything the register holds about one reader, as a reader asking what is kept about
// him is told it: the record, each year he was enrolled in, every loan of every year file.

struct DossierEnrolment {
    uint16_t Year = 0;
    int32_t CardNumber = 0;
    uint8_t Occupation = NoChoice;
    QString Workplace;
    uint8_t Age = 0;
};

struct DossierLoan {
    uint16_t Year = 0;          // the year file holding it
    int32_t BookNumber = 0;
    QString Book;               // "author — title" where the catalogue names the book
    TDateTime LoanDate = 0;
    TDateTime ReturnDate = 0;   // 0: not returned
    // The later year the loan was carried into: that copy says whether it was returned.
    std::optional<uint16_t> CarriedTo;
    // What an unreturned loan overdue today owes, as the arrears check counts it.
    std::optional<OverdueFine> Owed;
};

// What the dossier is made from, copied on the store's thread.
struct ReaderDossierSource {
    int32_t ReaderNumber = 0;
    TReaderRecord Record {};
    RegisterYears Years;
    LibraryHeading Heading;
    TDateTime Today = 0;
    uint16_t LoanPeriodDays = 0;
    Currency FinePerDay = 0;
};

struct ReaderDossier {
    int32_t ReaderNumber = 0;
    TReaderRecord Record {};
    LibraryHeading Heading;
    TDateTime Today = 0;
    std::vector<DossierEnrolment> Enrolments;   // by year
    std::vector<DossierLoan> Loans;             // by year, then as the year file holds them
    Currency FinesOwed = 0;
    std::vector<uint16_t> DamagedYears;         // year files that could not be read whole
};

// On the store's thread (a number naming no reader gives an empty record).
ReaderDossierSource TakeReaderDossierSource(const Store& store, int32_t reader);

// On any thread: reads every year file; the catalogue, when given, names the books.
ReaderDossier CollectReaderDossier(const ReaderDossierSource& source, const Catalogue* catalogue = nullptr);
