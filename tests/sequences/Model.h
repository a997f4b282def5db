#pragma once

#include "Records.h"

#include <QDate>
#include <QMap>
#include <QStringList>

#include <optional>
#include <set>

// What the files and the tables must hold, and which records the window shows as chosen,
// told from the layouts and the program's documented behaviour alone. The commands
// (Commands.cpp) move it along beside the real window; the checks (Checks.cpp) compare.
namespace seq {

// The nine settings as opc.dat holds them.
struct MSettings {
    int32_t AutosaveMinutes = 20;
    QString ArchivePath;
    uint16_t ArchiveIntervalDays = 7;
    double LastArchiveDate = 0;
    bool AutoCarryOver = false;
    int64_t FinePerDay = 10000; // ten-thousandths of a złoty
    uint16_t LoanPeriodDays = 60;
    QString GusCode = QStringLiteral("000000");
    uint16_t UnitNumber = 0;

    QStringList lines() const;
    static std::optional<MSettings> parse(const QStringList& lines);
    bool operator==(const MSettings&) const = default;
};

// The data files as they must lie in the working directory; an absent file is nullopt.
struct MFiles {
    std::optional<std::vector<MReader>> Readers;
    std::optional<std::vector<int32_t>> Order;
    std::optional<std::vector<MYear>> Years;
    std::map<uint16_t, MYearData> YearFiles;
    QStringList Settings;
    bool operator==(const MFiles&) const = default;
};

// The contact fields of the reader the "Czytelnik" tab works on.
struct MContacts {
    QString Phone;
    int32_t GgNumber = 0;
    QString SkypeName;
    QString Email;
    static MContacts of(const MReader& reader);
    static MContacts blank();
    bool operator==(const MContacts&) const = default;
};

// What the fields of the "Czytelnik" tab show during a new entry or a correction: the texts
// as they stand in the edits, the gender entry (-1 none), the three pickers and the tick.
struct MReaderFields {
    QString Texts[6]; // Edit1..Edit6: surname, first name, PESEL, town, postal code, street
    int Gender = 0;
    QDate BirthDate;
    QDate EnrolDate;
    bool Withdrawn = false;
    QDate WithdrawDate;
    bool operator==(const MReaderFields&) const = default;
};

enum class ReaderTab { Browsing, NewEntry, Correction };

// The text rules of the reader fields: trimmed of blanks and control characters, cut
// to the field, upper-cased where the field says so.
QString TypedField(const QString& shown, int capacity, bool upper);
// The standard whole-number conversion for the texts a person types here: leading blanks,
// a sign, decimal digits, nothing after; within 32 bits. nullopt when it fails.
std::optional<int32_t> WholeNumber(const QString& text);
std::optional<int64_t> Amount(const QString& text); // "1,20" -> 12000
QString AmountText(int64_t amount);                  // 12000 -> "1,2"
QString IntegerError(const QString& text);
// What a book number that is no whole number gets instead of the conversion error.
extern const QString BookNumberError;
QString AmountError(const QString& text);

class Model final {
public:
    // --- Tables in memory -----------------------------------------------------------------
    std::vector<MReader> Readers;
    std::vector<int32_t> Order;
    std::vector<MYear> Years;
    MYearData Year;
    uint16_t ActiveYear = 0;
    MSettings Settings;
    QDate Today;

    // --- Files ------------------------------------------------------------------------------
    MFiles Files;
    // Archives made, by path relative to the working directory: the files they hold.
    QMap<QString, MFiles> Archives;

    // --- What the window shows and has chosen -------------------------------------------
    std::vector<int32_t> Listed; // ListBox1
    int CutRows = 0;             // leading rows of ListBox1 cut as a search result shows them
    std::vector<int32_t> MemberOrder; // ListBox3
    std::vector<int32_t> ListedLoans; // ListBox4
    int32_t ChosenReader = 0;
    QString ChosenReaderLabel; // Label1 as choosing filled it
    MContacts CurrentContacts;
    // CurrentContacts belong to a new entry being typed, not to the chosen reader.
    bool EntryIsCurrent = false;
    ReaderTab Tab = ReaderTab::Browsing;
    MReaderFields Fields;
    int32_t ChosenMember = 0;   // member number
    MMember ChosenMemberRecord; // the copy enrolment and correction build on
    int OccupationShown = -1;   // ComboBox1's entry, -1 none
    QString WorkplaceShown;     // Edit12
    int32_t SelectedLoan = 0;   // the loan "Oddaj" returns; 0 none
    uint8_t SearchMode = 0;

    // Files changed in memory since they were last written, even when changed back: the
    // mark may stay up for them although memory and files agree again.
    std::set<QString> Touched;
    // Files the librarian agreed to have replaced by the working data, until written.
    std::set<QString> ReplaceAgreed;

    // --- Rules ------------------------------------------------------------------------------
    // The whole start of the program on the files: tables, the working year, the lists.
    void start(QDate today);
    // "&Wczytaj" and a restore: the tables read again from the files.
    void reload();
    // Every data file written from memory (a save with all flags honoured).
    void saveAll();
    void saveWorkingYear();
    // The reader file and the order, those changed since they were written.
    void saveReaderFiles();
    void touch(const QString& file) { Touched.insert(file); }

    // Rows as the list boxes show them.
    QString readerName(int32_t readerNumber) const;
    QString readerRow(int row) const;
    QString memberRow(int row) const;
    QString loanRow(int32_t loanNumber) const;
    QStringList readerRows() const;
    QStringList memberRows() const;
    QStringList loanRows() const;
    QStringList yearRows() const;

    std::vector<int32_t> sortedReaderOrder() const;
    std::vector<int32_t> sortedMemberOrder() const;
    std::vector<int32_t> shownReaders(int choice) const;          // "Pokaż"
    std::vector<int32_t> foundReaders(uint8_t mode, const QString& answer) const; // search
    std::vector<int32_t> memberLoans(bool notReturnedOnly) const;
    MYearData carriedOver() const;
    int overdueLoans() const;

    bool hasReader(int32_t n) const { return n >= 1 && n <= static_cast<int32_t>(Readers.size()); }
    MReader& reader(int32_t n) { return Readers[static_cast<size_t>(n - 1)]; }
    const MReader& reader(int32_t n) const { return Readers[static_cast<size_t>(n - 1)]; }
    bool hasMember(int32_t m) const { return m >= 1 && m <= static_cast<int32_t>(Year.Members.size()); }
    MMember& member(int32_t m) { return Year.Members[static_cast<size_t>(m - 1)]; }
    bool hasLoan(int32_t l) const { return l >= 1 && l <= static_cast<int32_t>(Year.Loans.size()); }
    MLoan& loan(int32_t l) { return Year.Loans[static_cast<size_t>(l - 1)]; }
    bool isRegistered(uint16_t year) const;

    // The reader fields as choosing shows a reader, and as a new entry starts.
    MReaderFields fieldsOf(const MReader& reader, QDate today) const;
    // A record from the fields: texts by the text rules; contacts and the rest from `base`.
    MReader storedFrom(const MReaderFields& fields, MReader base) const;
    // The member fields shown for the chosen member.
    void showChosenMember();
    // Chooses member n (enrolled or picked): shown, and no loan of another member stays
    // listed or selected.
    void chooseMember(int32_t n);
    void clearChosenMember();

private:
    void loadTables(bool atStart);
};

// The files of the working directory that hold the tables, by name.
QString YearFileName(uint16_t year);
inline const QString ReadersFile = QStringLiteral("czyt.dat");
inline const QString OrderFile = QStringLiteral("idx.dat");
inline const QString YearsFile = QStringLiteral("annal.dat");
inline const QString SettingsFile = QStringLiteral("opc.dat");

} // namespace seq
