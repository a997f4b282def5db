/*
 * Reads a MARC file record by record, choosing between ISO 2709 and MARCXML when it is built by
 * peeking at the first non-blank byte. An ISO 2709 record is cut out by its five-digit length and
 * parsed by YAZ. It is converted to UTF-8 when its leader marks MARC-8, then copied into a
 * MarcRecord through YAZ's MARCXML tree. For XML, blocks are pushed into MarcXmlRecords, and its
 * completed records are handed out one at a time. Any fail() sets Ended, so every later read
 * returns false, and it keeps the reason and the number of the failing record.
 */
#include "store/catalogue/MarcFileReader.h"

#include "store/catalogue/MarcXmlRecords.h"

#include <libxml/tree.h>
#include <yaz/marcdisp.h>
#include <yaz/yaz-iconv.h>

#include <QByteArray>

#include <algorithm>

namespace {

// Size of each XML read, and of the peek that decides the format.
constexpr qint64 XmlBlockBytes = 64 * 1024;
constexpr int LengthDigits = 5;
constexpr int LeaderBytes = 24;
constexpr int CodingPosition = 9;   // in the leader: ' ' MARC-8, 'a' Unicode
constexpr char RecordEnd = '\x1D';
const char* const MarcXmlNamespace = "http://www.loc.gov/MARC21/slim";

QString Attribute(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

QString Content(const xmlNode* node)
{
    xmlChar* value = xmlNodeGetContent(node);
    // MARC-8 converts to decomposed letters, and other systems write either form.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value))
                             .normalized(QString::NormalizationForm_C);
    xmlFree(value);
    return text;
}

bool IsElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE
        && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The record YAZ holds, read through its MARCXML form (YAZ gives no other access to the
// fields), converting the characters as set with yaz_marc_iconv.
bool TakeRecord(yaz_marc_t marc, MarcRecord& record)
{
    xmlNode* root = nullptr;
    // The tree is built anew for each record and freed below; on failure the record passed in is
    // left untouched.
    if (yaz_marc_write_xml(marc, &root, MarcXmlNamespace, nullptr, nullptr) != 0 || !root)
        return false;
    // Cleared so a reused record keeps nothing from the last one; only datafield children are
    // taken, and the leader and control fields are skipped.
    record.Fields.clear();
    for (const xmlNode* field = root->children; field; field = field->next) {
        if (!IsElement(field, "datafield"))
            continue;
        MarcField& taken = record.Fields.emplace_back();
        taken.Tag = Attribute(field, "tag");
        for (const xmlNode* subfield = field->children; subfield; subfield = subfield->next) {
            if (!IsElement(subfield, "subfield"))
                continue;
            const QByteArray code = Attribute(subfield, "code").toLatin1();
            // A code attribute that is not exactly one byte becomes '\0'.
            taken.Subfields.push_back({ code.size() == 1 ? code[0] : '\0', Content(subfield) });
        }
    }
    xmlFreeNode(root);
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\x1A';
}

} // namespace

struct MarcFileReader::Yaz {
    yaz_marc_t Marc = yaz_marc_create();
    // One converter serves every MARC-8 record of the file; the destructor closes it only if it
    // opened.
    yaz_iconv_t FromMarc8 = yaz_iconv_open("utf-8", "marc8");

    ~Yaz()
    {
        if (FromMarc8)
            yaz_iconv_close(FromMarc8);
        yaz_marc_destroy(Marc);
    }
};

MarcFileReader::MarcFileReader(const QString& fileName)
    : File(fileName)
    , Marc(std::make_unique<Yaz>())
{
    // On failure Xml stays null, so next() goes to nextIso2709, which returns false at once
    // because fail set Ended.
    if (!File.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("nie można otworzyć pliku (%1)").arg(File.errorString()));
        return;
    }
    // peek does not move the position, so reading later starts at the file's first byte.
    const QByteArray start = File.peek(XmlBlockBytes);
    // A UTF-8 byte order mark is skipped before looking.
    qsizetype first = start.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (first < start.size() && IsBlank(start[first]))
        ++first;
    // Anything but '<' is read as ISO 2709, an empty file included; that file then ends at the
    // first read with no failure.
    if (first < start.size() && start[first] == '<')
        Xml = std::make_unique<MarcXmlRecords>();
}

MarcFileReader::~MarcFileReader() = default;

bool MarcFileReader::next(MarcRecord& record)
{
    const bool read = Xml ? nextXml(record) : nextIso2709(record);
    // Records counts only the records delivered.
    Records += read ? 1 : 0;
    return read;
}

QString MarcFileReader::failure() const
{
    return Failure;
}

qint64 MarcFileReader::bytesRead() const
{
    // For XML the position runs ahead of the records delivered, because whole blocks are read at
    // once.
    return File.isOpen() ? File.pos() : 0;
}

qint64 MarcFileReader::fileBytes() const
{
    return File.isOpen() ? File.size() : 0;
}

int MarcFileReader::failedRecord() const
{
    return FailedRecord;
}

int MarcFileReader::recordsRead() const
{
    return Records;
}

bool MarcFileReader::fail(const QString& what)
{
    Failure = what;
    // Records still queued in the XML parser come before the failing one: with 10 delivered and 3
    // queued, the failure is at record 14.
    FailedRecord = Records + (Xml ? static_cast<int>(Xml->completed().size()) : 0) + 1;
    Ended = true;
    return false;
}

bool MarcFileReader::nextIso2709(MarcRecord& record)
{
    if (Ended)
        return false;
    char c = 0;
    bool got = false;
    // Skips blanks between records; got tells the end of the file from a blank.
    while ((got = File.getChar(&c)) && IsBlank(c)) { }
    if (!got) {
        // getChar also returns false on a read error, which is reported rather than taken as the
        // end.
        if (File.error() != QFileDevice::NoError)
            return fail(QStringLiteral("błąd odczytu pliku (%1)").arg(File.errorString()));
        Ended = true;
        return false;
    }
    QByteArray bytes(1, c);
    bytes += File.read(LengthDigits - 1);
    // All five leading bytes must be digits; "00714" gives a length of 714.
    if (bytes.size() < LengthDigits || !std::all_of(bytes.begin(), bytes.end(), IsDigit))
        return fail(QStringLiteral("to nie jest rekord MARC 21 (ISO 2709): jego początek nie "
                                   "podaje długości rekordu"));
    const int length = bytes.toInt();
    // A length must exceed the 24-byte leader: "00024" fails here.
    if (length <= LeaderBytes)
        return fail(QStringLiteral("rekord podaje długość %1, krótszą niż sam nagłówek").arg(length));
    // Reads the rest: for 714, another 709 bytes.
    bytes += File.read(length - LengthDigits);
    if (bytes.size() < length)
        return fail(QStringLiteral("plik kończy się w środku rekordu (plik jest ucięty)"));
    // The last byte of the stated length must end the record, which catches a wrong length before
    // YAZ parses it.
    if (bytes.back() != RecordEnd)
        return fail(QStringLiteral("rekord nie kończy się tam, gdzie podaje jego długość"));
    if (yaz_marc_read_iso2709(Marc->Marc, bytes.constData(), length) <= 0)
        return fail(QStringLiteral("rekord jest uszkodzony (nagłówek lub spis pól)"));
    const bool marc8 = bytes[CodingPosition] == ' ';
    if (marc8)
        yaz_iconv(Marc->FromMarc8, nullptr, nullptr, nullptr, nullptr);
    // Set for each record because one YAZ handle serves them all; records coded as Unicode get no
    // converter.
    yaz_marc_iconv(Marc->Marc, marc8 ? Marc->FromMarc8 : nullptr);
    if (!TakeRecord(Marc->Marc, record))
        return fail(QStringLiteral("rekordu nie da się odczytać"));
    return true;
}

bool MarcFileReader::nextXml(MarcRecord& record)
{
    std::deque<MarcRecord>& parsed = Xml->completed();
    // A block can complete no record or several, so blocks are read until one is queued or reading
    // ends.
    while (parsed.empty() && !Ended) {
        const QByteArray block = File.read(XmlBlockBytes);
        // The empty read at the end of the file is still fed, with last set, so the parser can
        // finish its final record.
        const bool last = block.isEmpty();
        if (last && File.error() != QFileDevice::NoError)
            return fail(QStringLiteral("błąd odczytu pliku (%1)").arg(File.errorString()));
        Ended = last;
        // fail sets Ended, which ends the loop; records queued before the failure are still handed
        // out by later calls.
        if (!Xml->feed(block, last))
            fail(Xml->failure());
    }
    if (parsed.empty())
        return false;
    record = std::move(parsed.front());
    parsed.pop_front();
    return true;
}
