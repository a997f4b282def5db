/*
 * Tests the in-memory record operations of Store without touching any file. Each case builds a
 * Store on a TestClock and seeds its vectors and current records directly. It then calls one
 * operation and compares the result field by field or as raw byte images. Records are filled by
 * Patterned, so any byte an operation copies, moves, resets or leaves alone differs from a default
 * value. The Polish regional locale is set once before any case runs, so every case sees the same
 * locale.
 */
#include "store/register/Store.h"
#include "store/text/PolishText.h"

#include "TestClock.h"

#include <QTest>

#include <cstring>

namespace {

// Every byte of the record set, none zero, so a byte that moves or vanishes shows.
template <typename T>
T Patterned(uint8_t seed)
{
    // No initialiser is needed here, because the loop below writes every byte of the object,
    // padding included. The result therefore depends only on the seed and the size of the type.
    T record;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    // Each byte gets a value from 1 to 255, so none is zero. With seed 3, bytes 0, 1 and 2 become
    // 4, 11 and 18. Seeds below 255 differ in their first byte, which lets a test tell an added
    // record from an earlier one.
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed) % 255 + 1);
    return record;
}

// Gives the raw bytes of the object, padding included, so comparing two images checks every byte
// and not only the named fields.
template <typename T>
QByteArray Image(const T& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

} // namespace

// Each private slot is one QTest case, and each case builds its own Store.
class TestStore final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetRegionalLocale(QStringLiteral("pl_PL")); }

    // BlankReader must fill every text field with spaces to its full capacity and zero every date
    // and flag. It must also zero the contact fields completely, yet keep Gender and Reserved from
    // the record that was current before.
    void blankReaderKeepsGenderAndReserved()
    {
        TestClock clock;
        Store store(clock);
        // Seed 3 makes every field of the old record non-blank and non-zero, so a field that
        // BlankReader fails to reset fails its comparison.
        const TReaderRecord previous = Patterned<TReaderRecord>(3);
        store.CurrentReader = previous;

        store.BlankReader();

        const TReaderRecord& r = store.CurrentReader;
        // A blanked text is its whole capacity of spaces as raw bytes, for example 35 for the
        // first name and 50 for the surname, not an empty string.
        QCOMPARE(r.FirstName.bytes(), QByteArray(35, ' '));
        QCOMPARE(r.Surname.bytes(), QByteArray(50, ' '));
        QCOMPARE(r.Pesel.bytes(), QByteArray(11, ' '));
        QCOMPARE(r.City.bytes(), QByteArray(50, ' '));
        QCOMPARE(r.Street.bytes(), QByteArray(50, ' '));
        QCOMPARE(r.PostalCode.bytes(), QByteArray(6, ' '));
        QCOMPARE(r.Phone.bytes(), QByteArray(12, ' '));
        QCOMPARE(r.BirthDate, 0.0);
        QCOMPARE(r.EnrolDate, 0.0);
        QCOMPARE(r.WithdrawDate, 0.0);
        QCOMPARE(r.Withdrawn, uint8_t(0));
        // Gender is not reset, so it must still hold the patterned byte of the previous record.
        QCOMPARE(r.Gender, previous.Gender);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.Reserved), sizeof r.Reserved),
                 QByteArray(reinterpret_cast<const char*>(previous.Reserved), sizeof r.Reserved));
        // A new reader must not take over the previous reader's contacts, not a byte of them.
        QCOMPARE(r.GgNumber, 0);
        // Reads SkypeName and Email as one run of bytes starting at SkypeName, which relies on
        // Email directly following it in the record. Unlike the blanked fields, all of these bytes
        // must be zero, not spaces.
        const QByteArray texts(reinterpret_cast<const char*>(&r.SkypeName),
            sizeof r.SkypeName + sizeof r.Email);
        QCOMPARE(texts, QByteArray(texts.size(), '\0'));
    }

    // Each row gives the surname as typed, the upper-cased bytes the store must hold, the reader
    // order before the append and the order expected after it.
    void appendReader_data()
    {
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<QByteArray>("storedSurname");
        QTest::addColumn<QList<int32_t>>("orderBefore");
        QTest::addColumn<QList<int32_t>>("orderAfter");

        // With no readers, the new one becomes number 1 and the order gains just that number.
        QTest::newRow("first reader is number 1")
            << QByteArray("kowalski") << QByteArray("KOWALSKI") << QList<int32_t>{}
            << QList<int32_t>{ 1 };
        // Readers 1 and 2 exist in the order 2, 1. The third reader is put at the end of the
        // order, not sorted in. Its CP1250 Polish letters must come out upper-cased.
        QTest::newRow("Polish letters upper-cased, order appended to")
            << ToCp1250(u"łódź-żółć") << ToCp1250(u"ŁÓDŹ-ŻÓŁĆ") << QList<int32_t>{ 2, 1 }
            << QList<int32_t>{ 2, 1, 3 };
    }

    void appendReader()
    {
        QFETCH(QByteArray, surname);
        QFETCH(QByteArray, storedSurname);
        QFETCH(QList<int32_t>, orderBefore);
        QFETCH(QList<int32_t>, orderAfter);
        TestClock clock;
        Store store(clock);
        // Placeholder readers make the reader count match the order list before the append. Their
        // content is never checked.
        for (qsizetype i = 0; i < orderBefore.size(); ++i)
            store.Readers.push_back(Patterned<TReaderRecord>(uint8_t(i)));
        store.ReaderOrder.assign(orderBefore.begin(), orderBefore.end());
        // Seed 50 leaves every byte outside the four assigned texts non-zero, including bytes past
        // each text's length, so any of them lost or changed by the append shows in the image.
        TReaderRecord built = Patterned<TReaderRecord>(50);
        built.Surname.assign(surname);
        built.FirstName.assign("jan");
        built.City.assign(ToCp1250(u"gdańsk"));
        built.Street.assign(ToCp1250(u"długa 1"));
        store.CurrentReader = built;

        store.AppendReader();

        QCOMPARE(store.ReaderCount(), orderAfter.size());
        QCOMPARE(QList<int32_t>(store.ReaderOrder.begin(), store.ReaderOrder.end()), orderAfter);
        // reader() counts from 1, so the reader count is the number of the reader just appended.
        const TReaderRecord& added = store.reader(store.ReaderCount());
        QCOMPARE(added.Surname.bytes(), storedSurname);
        QCOMPARE(added.FirstName.bytes(), QByteArray("JAN"));
        QCOMPARE(added.City.bytes(), ToCp1250(u"GDAŃSK"));
        QCOMPARE(added.Street.bytes(), ToCp1250(u"DŁUGA 1"));
        // Everything else, bytes past the lengths included, is copied as built.
        TReaderRecord expected = built;
        // The expected image is the built record with only the four upper-cased texts replaced.
        // Any other byte difference fails the comparison below.
        expected.Surname.assign(storedSurname);
        expected.FirstName.assign("JAN");
        expected.City.assign(ToCp1250(u"GDAŃSK"));
        expected.Street.assign(ToCp1250(u"DŁUGA 1"));
        QCOMPARE(Image(added), Image(expected));
        // An append sets no dirty flag, so it alone does not make the store count as unsaved.
        QVERIFY(!store.anyDirty());
    }

    // AppendLoan must copy CurrentLoan byte for byte to the end of Loans and leave the loan
    // already there untouched.
    void appendLoanCopiesAllBytes()
    {
        TestClock clock;
        Store store(clock);
        store.Loans.push_back(Patterned<TLoanRecord>(1));
        store.CurrentLoan = Patterned<TLoanRecord>(9);

        store.AppendLoan();

        QCOMPARE(store.LoanCount(), 2);
        // loan() counts from 1, so loan 2 is the one just appended.
        QCOMPARE(Image(store.loan(2)), Image(Patterned<TLoanRecord>(9)));
        QCOMPARE(Image(store.loan(1)), Image(Patterned<TLoanRecord>(1)));
        QVERIFY(!store.anyDirty());
    }

    void clearCurrentLoanZeroesAllBytes()
    {
        TestClock clock;
        Store store(clock);
        store.CurrentLoan = Patterned<TLoanRecord>(4);

        // ClearCurrentLoan must zero the whole record, padding included, not just its fields.
        store.ClearCurrentLoan();

        QCOMPARE(Image(store.CurrentLoan), QByteArray(sizeof(TLoanRecord), '\0'));
    }

    // ClearYearData must empty Members and Loans but leave Readers and MemberOrder as they were.
    void clearYearDataEmptiesOnlyMembersAndLoans()
    {
        TestClock clock;
        Store store(clock);
        store.Members.push_back(Patterned<TYearMember>(1));
        store.Loans.push_back(Patterned<TLoanRecord>(2));
        store.MemberOrder = { 1 };
        store.Readers.push_back(Patterned<TReaderRecord>(3));

        store.ClearYearData();

        QCOMPARE(store.MemberCount(), 0);
        QCOMPARE(store.LoanCount(), 0);
        QCOMPARE(store.ReaderCount(), 1);
        // MemberOrder keeps its one entry, even though the member it numbers is gone.
        QCOMPARE(store.MemberOrderCount(), 1);
    }

    // ClearStore must empty every list, blank the current reader and zero the arrear total. It
    // must keep the chosen reader and member, the current loan, the dirty flags, the settings and
    // the year values.
    void clearStoreKeepsSettingsDatesFlagsAndChoices()
    {
        TestClock clock;
        Store store(clock);
        // Start-up values are set first, so the settings and years they give can be checked after
        // the clear.
        store.SetStartupValues();
        store.Readers.push_back(Patterned<TReaderRecord>(1));
        store.ReaderOrder = { 1 };
        store.ListedReaders = { 1 };
        store.Years.push_back(TYearEntry { 2012, 1 });
        store.Members.push_back(Patterned<TYearMember>(2));
        store.Loans.push_back(Patterned<TLoanRecord>(3));
        store.MemberOrder = { 1 };
        store.ListedLoans = { 1 };
        store.Arrears.push_back(TArrearEntry { 1, 1, 40000.0, 5, 50000 });
        store.ArrearReaders = { 1 };
        store.ViewerLines = { QStringLiteral("line") };
        store.ArrearTotal = 50000;
        store.CurrentReader = Patterned<TReaderRecord>(4);
        store.ChosenReader = 1;
        store.ChosenMember = Patterned<TYearMember>(5);
        store.CurrentLoan = Patterned<TLoanRecord>(6);
        // Both dirty flags are set before the clear, and ClearStore must leave them set.
        store.ReadersDirty = store.YearsDirty = true;
        store.AutosaveMinutes = 5;
        store.ActiveYear = 2011;

        store.ClearStore();

        // The eleven counts cannot be negative, so a sum of zero proves that every list is empty.
        QCOMPARE(store.ReaderCount() + store.ReaderOrderCount() + store.ListedCount()
                     + store.YearCount() + store.MemberCount() + store.LoanCount()
                     + store.MemberOrderCount() + store.ListedLoanCount() + store.ArrearCount()
                     + store.ArrearReaderCount() + int(store.ViewerLines.size()),
                 0);
        QCOMPARE(store.ArrearTotal, Currency(0));
        QCOMPARE(store.CurrentReader.Surname.bytes(), QByteArray(50, ' '));   // blanked
        // ChosenReader stays 1, although no reader remains to choose.
        QCOMPARE(store.ChosenReader, 1);
        QCOMPARE(Image(store.ChosenMember), Image(Patterned<TYearMember>(5)));
        QCOMPARE(Image(store.CurrentLoan), Image(Patterned<TLoanRecord>(6)));
        QVERIFY(store.ReadersDirty && store.YearsDirty);
        QCOMPARE(store.AutosaveMinutes, 5);
        // ActiveYear keeps the value set above, while TodayYear is still the one the start-up
        // values gave.
        QCOMPARE(store.ActiveYear, uint16_t(2011));
        QCOMPARE(store.TodayYear, uint16_t(2012));
    }
};

// Runs the cases with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
