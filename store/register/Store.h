#pragma once

#include "store/catalogue/Catalogue.h"
#include "store/register/Clock.h"
#include "store/register/FileIo.h"
#include "store/register/Records.h"
#include "store/register/RestoreSwitch.h"
#include "store/reports/CaptionColumn.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

// One overdue loan found by the arrears check.
struct TArrearEntry {
    int32_t BookNumber;
    int32_t ReaderNumber;
    TDateTime LoanDate;
    int32_t OverdueDays;
    Currency Fine;
};

// The whole working store of the program: records, tables, current records, date
// values, change flags and settings, with the routines that load, save and order them.
// Data files are named relative to the current directory.
// Numbers (reader, member, loan) are 1-based at this interface.
constexpr int32_t DefaultRetentionYears = 5;
constexpr int32_t MaxRetentionYears = 100;
constexpr int32_t MaxLoanLimit = 9999;

class Store final {
public:
    explicit Store(const Clock& clock);

    const Clock& clock() const { return Clock_; }

    // --- Working collections --------------------------------------------------------
    std::vector<TReaderRecord> Readers;
    std::vector<int32_t> ReaderOrder;
    std::vector<int32_t> ListedReaders;
    std::vector<TYearEntry> Years;
    std::vector<TYearMember> Members;
    std::vector<TLoanRecord> Loans;
    std::vector<int32_t> MemberOrder;
    std::vector<int32_t> ListedLoans;
    std::vector<TArrearEntry> Arrears;
    std::vector<int32_t> ArrearReaders;
    QStringList ViewerLines;
    // The captions of the books beside ViewerLines, for the viewer to show with them.
    CaptionColumn ViewerCaptions;
    Currency ArrearTotal = 0;
    // The catalogue of books (katalog.dat) beside the register: what the listings, the
    // letters and the CSV files name the loans' books by. Empty when the file is missing.
    Catalogue Books;

    int ReaderCount() const { return static_cast<int>(Readers.size()); }
    int ReaderOrderCount() const { return static_cast<int>(ReaderOrder.size()); }
    int ListedCount() const { return static_cast<int>(ListedReaders.size()); }
    int YearCount() const { return static_cast<int>(Years.size()); }
    int MemberCount() const { return static_cast<int>(Members.size()); }
    int LoanCount() const { return static_cast<int>(Loans.size()); }
    int MemberOrderCount() const { return static_cast<int>(MemberOrder.size()); }
    int ListedLoanCount() const { return static_cast<int>(ListedLoans.size()); }
    int ArrearCount() const { return static_cast<int>(Arrears.size()); }
    int ArrearReaderCount() const { return static_cast<int>(ArrearReaders.size()); }

    bool hasReader(int n) const { return n >= 1 && n <= ReaderCount(); }
    TReaderRecord& reader(int n) { return Readers[static_cast<size_t>(n - 1)]; }
    const TReaderRecord& reader(int n) const { return Readers[static_cast<size_t>(n - 1)]; }
    TYearMember& member(int m) { return Members[static_cast<size_t>(m - 1)]; }
    const TYearMember& member(int m) const { return Members[static_cast<size_t>(m - 1)]; }
    TLoanRecord& loan(int l) { return Loans[static_cast<size_t>(l - 1)]; }
    const TLoanRecord& loan(int l) const { return Loans[static_cast<size_t>(l - 1)]; }

    // Surname, one space, first name, as stored (Windows-1250); "?" for a number
    // that names no reader.
    QByteArray ReaderName(int readerNumber) const;

    // --- Current records and chosen values ---------------------------------------------
    TReaderRecord CurrentReader{};
    int32_t ChosenReader = 0;
    TYearMember ChosenMember{};
    int32_t ChosenMemberNumber = 0;
    TLoanRecord CurrentLoan{};
    // One choice byte with three uses, each with values of its own: the reader search field
    // (ReaderSearchField), the loan search kind (LoansTab::LoanSearchKind) and the direction
    // of the registry's sort (YearOrder). Setting it for one use overwrites the others; 0 is
    // nothing picked, to each.
    uint8_t SearchMode = 0;

    // --- Date and year values ----------------------------------------------------------
    TDateTime Today = 0;
    uint16_t TodayYear = 0;
    uint16_t TodayMonth = 0;
    uint16_t TodayDay = 0;
    uint16_t ActiveYear = 0;
    uint16_t NextYear = 0;
    TDateTime YearStart = 0;

    // --- Change flags ------------------------------------------------------------------
    bool ReadersDirty = false;
    bool ReaderOrderDirty = false;
    bool YearDataDirty = false;
    bool YearsDirty = false;
    bool CatalogueDirty = false;
    bool anyDirty() const
    {
        return ReadersDirty || ReaderOrderDirty || YearDataDirty || YearsDirty || CatalogueDirty;
    }
    void ClearChangeFlags();

    // --- Settings (opc.dat) -------------------------------------------------------------
    int32_t AutosaveMinutes = 20;
    QString ArchivePath;          // at most 150 characters
    uint16_t ArchiveIntervalDays = 7;
    TDateTime LastArchiveDate = 0;
    bool AutoCarryOver = false;
    Currency FinePerDay = 10000;
    uint16_t LoanPeriodDays = 60;
    QString GusCode;              // at most 7 characters
    uint16_t UnitNumber = 0;

    // --- The library's own address (biblioteka.dat), for the reminder letters ----------
    // A file of its own, so that opc.dat keeps its nine lines; its name ends in ".dat",
    // so archives carry it with the data files.
    QString LibraryName;
    QString LibraryStreet;        // street and number
    QString LibraryPostalCode;
    QString LibraryTown;          // also the place the letters are dated at

    // --- The program's own settings (welnarok.dat), beside the data so archives carry it --
    // How many years a reader's data are kept after the reader's last enrolment or loan.
    int32_t RetentionYears = DefaultRetentionYears;
    // The most loans a reader may hold at once; 0: no limit.
    int32_t LoanLimit = 0;

    // What the last loads found; the window shows it once and clears the lists.
    // Names of data files found damaged (short, bad counts or numbers, or czyt.dat lacking
    // readers that other files name).
    QStringList DamagedFiles;
    // Where the original bytes of files that loaded damaged (and of an order naming readers
    // czyt.dat lacks) were copied, beside them, before anything could be written over them.
    QStringList KeptOriginals;
    // Such files whose original could not be copied: they are not written over until loaded
    // again.
    QStringList UnkeptOriginals;
    // Data and settings files that are no regular file (a link, a FIFO, a directory, a
    // device): not read, and never written.
    QStringList UnusableFiles;
    // Files the loads had to create (idx.dat, annal.dat, a year file) but could not write.
    QStringList UnwrittenFiles;

    // What the last load found in katalog.dat: the lines it could not read (kept, and written
    // back as they are) or a file it could not read at all; empty when every line was read.
    // The window shows it once and clears it.
    QString CatalogueNotice;

    // A restore the start found interrupted, and what became of it; the window tells it once
    // and clears it.
    InterruptedSwitch InterruptedRestore;

    // --- Start-up and the clock --------------------------------------------------------
    // The data layer's part of starting the program: a restore's interrupted switch of the
    // data files settled before any file is read, start-up values, the settings file read
    // (or written with the defaults), every change flag cleared.
    void StartUp();
    void SetStartupValues();      // today, ActiveYear, NextYear, SearchMode, YearStart
    void RenewToday();            // Today and its parts from the clock (midnight)
    QString TodayText() const;    // DateText of the clock's date at the moment of the call

    // --- Records and working store -------------------------------------------------------
    void BlankReader();
    void AppendReader();
    void AppendLoan();
    void ClearCurrentLoan();
    void ClearYearData();
    void ClearStore();

    // --- Data files --------------------------------------------------------------------
    void LoadAll();
    void LoadReaders();
    void LoadReaderOrder();
    void LoadYears();
    void LoadYearFile(const QString& year);
    // The start's load of the active year after LoadAll: LoadYearFile, except that the file
    // LoadAll has just read and ordered the members of is taken as it stands.
    void LoadActiveYearAtStart();
    // katalog.dat into Books; a missing file is an empty catalogue and is not created. A file
    // that cannot be read is not written over until it is loaded again; one that a save would
    // write in another form has its original kept beside it.
    void LoadCatalogueFile();
    // Writes every flagged file (katalog.dat too, when CatalogueDirty); returns the names of the files that could not be
    // written (their flags stay raised). Empty when all went well.
    QStringList SaveAll();
    // The reader file and the reader order, those flagged, the order only after the reader
    // file; the names of those not written.
    QStringList SaveReaderFiles();
    // The working year's file, after the flagged reader files and only when they were
    // written: a year file names its readers by number, and one naming readers czyt.dat
    // lacks would give their memberships and loans to the next readers added. The names
    // of the files not written.
    QStringList SaveWorkingYear();
    bool SaveYearFile(const QString& year);
    // Whether a member or loan of the loaded year names a reader beyond the register: the
    // next reader added would take it over. (Reader 0 is allowed: the carry-over writes a
    // zero member for a reader who had no member record.)
    bool YearNamesReadersBeyondRegister() const;
    bool WriteReaderOrderFile();   // idx.dat from ReaderOrder, at once
    // The order after a sort, written at once so that it leaves nothing unsaved; while the
    // reader file has changes not yet written it waits, flagged, for the next save, which
    // writes czyt.dat first: an order naming readers czyt.dat lacks tells of a damaged
    // register. False when the write failed (the flag stays raised).
    bool SaveSortedReaderOrder();
    static QByteArray YearFileBytes(const std::vector<TYearMember>& members,
                                    const std::vector<TLoanRecord>& loans);

    // --- Settings file -----------------------------------------------------------------
    void LoadSettings();
    bool SaveSettings();
    // biblioteka.dat: read at start; a missing file leaves the address empty and is not
    // created until the librarian saves one.
    void LoadLibraryAddress();
    bool SaveLibraryAddress();
    // welnarok.dat: read at start; a missing file or line gives the default, and the file is
    // not created until saved; a line that does not read as its setting gives the default and
    // names the file among the damaged ones (its original kept beside it).
    void LoadProgramSettings();
    bool SaveProgramSettings();

    // --- Orderings ---------------------------------------------------------------------
    void SortReaders();
    void SortMembers();
    // Stable by LoanDate; returns the new number of loan `followedLoan` (0 stays 0).
    // Raises no flag: the loan sort's caller does.
    int32_t OrderLoansByDate(int32_t followedLoan = 0);

    // --- Arrears -----------------------------------------------------------------------
    void CheckArrears();
    // The report into ViewerLines, the books' captions beside them in ViewerCaptions.
    void BuildArrearListing();
    // The same with the captions in the lines.
    void BuildArrearReport();

    // --- Year registry -----------------------------------------------------------------
    void AppendYear();
    void SortYears(); // in the direction SearchMode holds (YearOrder); any other keeps the order
    // Writes the year file of NextYear and registers it; false (and nothing registered)
    // when the file could not be written.
    bool CarryReadersOver();

private:
    // LoadYearFile up to, not including, ordering the members, so that loading several
    // years orders them only once, after the last.
    void ReadYearFile(const QString& year);
    // What lies at a data file's name; one that is no regular file is noted as unusable.
    FileKind FindDataFile(const QString& fileName);
    // A file that loaded damaged: named, and its original kept.
    void NoteDamaged(const QString& fileName);
    // The file's bytes copied beside it before anything is written over it; when that
    // fails, the file is not written until it is loaded again.
    void KeepOriginal(const QString& fileName);
    // czyt.dat lacks readers that the order, a year file or the registry name.
    void NoteReadersLacking();
    // Every data and settings file is written here: never through a link or into anything
    // but a regular file, never over a damaged file whose original could not be kept.
    bool WriteDataFile(const QString& fileName, std::span<const QByteArrayView> parts) const;
    bool WriteDataFile(const QString& fileName, QByteArrayView data) const;

    const Clock& Clock_;
    uint16_t JustReadYear = 0; // the year whose file LoadYears read last; 0 when none
    // czyt.dat was missing, no regular file, or could not be read at the last load.
    bool ReaderFileLost = false;
    // Damaged files whose original could not be kept: not written over.
    QStringList NotToBeWrittenOver;

};

// File names of the working directory.
inline const QString ReadersFileName = QStringLiteral("czyt.dat");
inline const QString ReaderOrderFileName = QStringLiteral("idx.dat");
inline const QString YearsFileName = QStringLiteral("annal.dat");
inline const QString SettingsFileName = QStringLiteral("opc.dat");
inline const QString LibraryAddressFileName = QStringLiteral("biblioteka.dat");
inline const QString ProgramSettingsFileName = QStringLiteral("welnarok.dat");
inline QString YearFileName(const QString& year) { return year + QStringLiteral(".dat"); }
// In the names of the copies kept of damaged files, after the file's name and before the
// time of loading: the name does not end in ".dat", so a copy is never taken for a data file
// of the register, nor archived with them.
inline const QString KeptOriginalMarker = QStringLiteral(".uszkodzony-");

// The constant tables (Windows-1250 texts).
extern const std::array<QString, 2> GenderNames;
extern const std::array<QString, 9> OccupationCodes;
// What each occupation code stands for, in the same order: told where a code is picked.
extern const std::array<QString, 9> OccupationMeanings;
