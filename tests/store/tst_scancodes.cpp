/*
 * Tests the printed codes and how they read back. ReaderCode writes C followed by the number
 * zero-filled to six digits, and BookCode writes the bare number. ReadScannedCode sorts scanned
 * text into a reader code, a book number, empty or neither, giving the number and the trimmed
 * text. The tables fix the edges: line ends and blanks added by a scanner or by typing, a
 * lower-case prefix, values past the 32-bit range, signs and digits of other scripts.
 * printedCodesReadBack ties both directions together.
 */
#include "store/circulation/ScanCodes.h"

#include <QTest>

// Lets the enum be a column type in the data tables.
Q_DECLARE_METATYPE(ScannedCode::Kind)

class TestScanCodes final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void codesOfNumbers_data();
    void codesOfNumbers();
    void scannedText_data();
    void scannedText();
    void printedCodesReadBack();
};

void TestScanCodes::codesOfNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("readerCode");
    QTest::addColumn<QString>("bookCode");

    QTest::newRow("first reader, zero-filled to six digits") << 1 << "C000001" << "1";
    QTest::newRow("reader 123") << 123 << "C000123" << "123";
    QTest::newRow("six digits fill the width") << 999999 << "C999999" << "999999";
    // Numbers wider than six digits are printed in full.
    QTest::newRow("seven digits are not cut") << 1234567 << "C1234567" << "1234567";
    QTest::newRow("the largest number") << 2147483647 << "C2147483647" << "2147483647";
}

void TestScanCodes::codesOfNumbers()
{
    QFETCH(int, number);
    // QTEST compares against the named column of the current row.
    QTEST(ReaderCode(number), "readerCode");
    QTEST(BookCode(number), "bookCode");
}

void TestScanCodes::scannedText_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<ScannedCode::Kind>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    using Kind = ScannedCode::Kind;
    QTest::newRow("reader code") << "C000123" << Kind::Reader << 123 << "C000123";
    QTest::newRow("scanner's CR and LF after a reader code")
        << "C000123\r\n" << Kind::Reader << 123 << "C000123";
    QTest::newRow("blanks and a tab around") << "  C000123\t " << Kind::Reader << 123 << "C000123";
    // Either case of the prefix is accepted, but text keeps the case as scanned.
    QTest::newRow("lower-case prefix (Caps Lock)") << "c000123" << Kind::Reader << 123 << "c000123";
    QTest::newRow("typed without zeros") << "C7" << Kind::Reader << 7 << "C7";
    QTest::newRow("more than six digits") << "C1234567" << Kind::Reader << 1234567 << "C1234567";
    // Past the int32 range the kind stays Reader but the number is 0, which the desk refuses.
    QTest::newRow("reader code beyond every number names no reader")
        << "C99999999999" << Kind::Reader << 0 << "C99999999999";
    QTest::newRow("book number") << "1024" << Kind::Book << 1024 << "1024";
    QTest::newRow("book number with the scanner's CR") << "1024\r" << Kind::Book << 1024 << "1024";
    // Leading zeros are accepted, and text keeps them.
    QTest::newRow("leading zeros of a book") << "0012" << Kind::Book << 12 << "0012";
    QTest::newRow("book zero") << "0" << Kind::Book << 0 << "0";
    QTest::newRow("the largest book number") << "2147483647" << Kind::Book << 2147483647 << "2147483647";
    QTest::newRow("nothing") << "" << Kind::Empty << 0 << "";
    // Only line ends: after trimming nothing is left, so the kind is Empty and the text is empty.
    QTest::newRow("an Enter too many") << "\r\n" << Kind::Empty << 0 << "";
    QTest::newRow("a word") << "abc" << Kind::Neither << 0 << "abc";
    QTest::newRow("the prefix alone") << "C" << Kind::Neither << 0 << "C";
    QTest::newRow("another prefix") << "K000123" << Kind::Neither << 0 << "K000123";
    QTest::newRow("a letter among the digits") << "C12a4" << Kind::Neither << 0 << "C12a4";
    QTest::newRow("a blank inside") << "10 24" << Kind::Neither << 0 << "10 24";
    QTest::newRow("a sign") << "-5" << Kind::Neither << 0 << "-5";
    QTest::newRow("a sign after the prefix") << "C-12" << Kind::Neither << 0 << "C-12";
    QTest::newRow("hexadecimal") << "$1F" << Kind::Neither << 0 << "$1F";
    // Only ASCII digits count.
    QTest::newRow("digits of another script") << "١٢" << Kind::Neither << 0 << "١٢";
    // One past 2147483647 is not a book at all, unlike the over-long reader code, which keeps the
    // Reader kind.
    QTest::newRow("a book number beyond every number")
        << "2147483648" << Kind::Neither << 0 << "2147483648";
}

void TestScanCodes::scannedText()
{
    QFETCH(QString, scanned);
    const ScannedCode code = ReadScannedCode(scanned);
    QTEST(code.kind, "kind");
    // Cast so the number compares with the int column.
    QTEST(static_cast<int>(code.number), "number");
    QTEST(code.text, "text");
}

void TestScanCodes::printedCodesReadBack()
{
    // Small numbers, the six-digit edge, the first seven-digit number and the largest int32.
    for (const int32_t number : { 1, 42, 999999, 1000000, 2147483647 }) {
        const ScannedCode reader = ReadScannedCode(ReaderCode(number));
        QCOMPARE(reader.kind, ScannedCode::Kind::Reader);
        QCOMPARE(reader.number, number);
        const ScannedCode book = ReadScannedCode(BookCode(number));
        QCOMPARE(book.kind, ScannedCode::Kind::Book);
        QCOMPARE(book.number, number);
    }
}

QTEST_APPLESS_MAIN(TestScanCodes)
#include "tst_scancodes.moc"
