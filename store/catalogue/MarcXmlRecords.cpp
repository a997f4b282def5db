#include "store/catalogue/MarcXmlRecords.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>

namespace {

// Far beyond any record of a catalogue (an ISO 2709 record holds at most 99,999 bytes, a
// thousand fields or so); a file beyond them is no catalogue's, and is refused before it
// fills the memory.
constexpr qsizetype MostRecordTextBytes = 1024 * 1024;
constexpr int MostRecordSubfields = 20'000;

// The offset of the first byte that cannot be UTF-8, or -1. `continuing` carries the
// continuation bytes that a sequence begun at the end of the last block still needs.
qsizetype FirstByteNotUtf8(const QByteArray& bytes, int& continuing)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (continuing > 0) {
            if ((byte & 0xC0) != 0x80)
                return i;
            --continuing;
        } else if (byte >= 0x80) {
            if (byte >= 0xC2 && byte <= 0xDF)
                continuing = 1;
            else if (byte >= 0xE0 && byte <= 0xEF)
                continuing = 2;
            else if (byte >= 0xF0 && byte <= 0xF4)
                continuing = 3;
            else
                return i;
        }
    }
    return -1;
}

bool Named(const xmlChar* name, const char* expected)
{
    return std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

} // namespace

struct MarcXmlRecords::Parser {
    xmlParserCtxtPtr Context = nullptr;
    std::deque<MarcRecord> Completed;
    QString Failure;
    int Continuing = 0;   // of a UTF-8 sequence the last block cut
    qint64 LinesFed = 1;

    bool InRecord = false;
    bool InSubfield = false;
    MarcRecord Record;
    QByteArray Text;
    qsizetype RecordBytes = 0;
    int RecordSubfields = 0;

    ~Parser()
    {
        if (Context)
            xmlFreeParserCtxt(Context);
    }

    void stop(const QString& why)
    {
        if (Failure.isEmpty())
            Failure = why;
        xmlStopParser(Context);
    }

    bool withinBounds(qsizetype bytes)
    {
        RecordBytes += bytes;
        if (RecordBytes <= MostRecordTextBytes && RecordSubfields <= MostRecordSubfields)
            return true;
        stop(QStringLiteral("rekord jest dłuższy niż jakikolwiek rekord katalogu (ponad %1 MB tekstu lub %2 podpól)")
                 .arg(MostRecordTextBytes / (1024 * 1024))
                 .arg(MostRecordSubfields));
        return false;
    }

    // The value of an attribute of the element just started; libxml2 hands each as five
    // pointers: name, prefix, namespace, value and its end.
    QByteArray attribute(const char* name, int count, const xmlChar** attributes)
    {
        for (int i = 0; i < count; ++i) {
            const xmlChar* const* entry = attributes + 5 * i;
            if (!Named(entry[0], name))
                continue;
            const qsizetype length = entry[4] - entry[3];
            if (length < 0 || !withinBounds(length))
                return {};
            return QByteArray(reinterpret_cast<const char*>(entry[3]), length);
        }
        return {};
    }

    void startElement(const xmlChar* name, int attributeCount, const xmlChar** attributes)
    {
        // A subfield holds text only: an element in it ends it, its text so far dropped.
        InSubfield = false;
        if (Named(name, "record")) {
            InRecord = true;
            Record = {};
            RecordBytes = 0;
            RecordSubfields = 0;
        } else if (InRecord && Named(name, "datafield")) {
            const QByteArray tag = attribute("tag", attributeCount, attributes);
            Record.Fields.push_back({ QString::fromUtf8(tag), {} });
        } else if (InRecord && !Record.Fields.empty() && Named(name, "subfield")) {
            const QByteArray code = attribute("code", attributeCount, attributes);
            ++RecordSubfields;
            Record.Fields.back().Subfields.push_back({ code.size() == 1 ? code[0] : '\0', {} });
            InSubfield = true;
            Text.clear();
        }
    }

    void endElement(const xmlChar* name)
    {
        if (InSubfield && Named(name, "subfield")) {
            InSubfield = false;
            // Other systems write letters composed or decomposed (MARC-8 converts to the latter).
            Record.Fields.back().Subfields.back().Value
                = QString::fromUtf8(Text).normalized(QString::NormalizationForm_C);
        } else if (InRecord && Named(name, "record")) {
            InRecord = false;
            InSubfield = false;
            Completed.push_back(std::move(Record));
        }
    }

    void characters(const xmlChar* text, int length)
    {
        if (InSubfield && withinBounds(length))
            Text.append(reinterpret_cast<const char*>(text), length);
    }
};

MarcXmlRecords::MarcXmlRecords()
    : Xml(std::make_unique<Parser>())
{
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = [](void* parser, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                                 const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
        static_cast<Parser*>(parser)->startElement(name, attributeCount, attributes);
    };
    handler.endElementNs = [](void* parser, const xmlChar* name, const xmlChar*, const xmlChar*) {
        static_cast<Parser*>(parser)->endElement(name);
    };
    handler.characters = [](void* parser, const xmlChar* text, int length) {
        static_cast<Parser*>(parser)->characters(text, length);
    };
    // Errors are told by failure(), not printed.
    handler.serror = [](void*, auto*) {};
    Xml->Context = xmlCreatePushParserCtxt(&handler, Xml.get(), nullptr, 0, nullptr);
    if (!Xml->Context) {
        Xml->Failure = QStringLiteral("nie można rozpocząć odczytu XML");
        return;
    }
    // UTF-8 whatever the declaration says: libxml2 never converts the text, and bytes of
    // another encoding are refused below before it sees them.
    xmlSwitchEncoding(Xml->Context, XML_CHAR_ENCODING_UTF8);
    xmlCtxtUseOptions(Xml->Context, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
}

MarcXmlRecords::~MarcXmlRecords() = default;

bool MarcXmlRecords::feed(const QByteArray& block, bool last)
{
    if (!Xml->Failure.isEmpty())
        return false;
    qsizetype wrong = FirstByteNotUtf8(block, Xml->Continuing);
    if (wrong < 0 && last && Xml->Continuing > 0)
        wrong = block.size();
    if (wrong >= 0) {
        const qint64 line = Xml->LinesFed + block.left(wrong).count('\n');
        Xml->Failure = QStringLiteral("plik XML nie jest zapisany w UTF-8 (wiersz %1 pliku)").arg(line);
        return false;
    }
    Xml->LinesFed += block.count('\n');
    const int status = xmlParseChunk(Xml->Context, block.constData(), static_cast<int>(block.size()), last ? 1 : 0);
    if (Xml->Failure.isEmpty() && status != 0) {
        const xmlError* error = xmlCtxtGetLastError(Xml->Context);
        Xml->Failure = QStringLiteral("plik XML jest uszkodzony lub ucięty (wiersz %1 pliku)").arg(error ? error->line : 0);
    }
    return Xml->Failure.isEmpty();
}

std::deque<MarcRecord>& MarcXmlRecords::completed()
{
    return Xml->Completed;
}

QString MarcXmlRecords::failure() const
{
    return Xml->Failure;
}
