// Offers the input to the MARC import as the window does: the first records looked at for
// the subfields the dialog offers, then the whole file read by one of them (the input's
// last byte picks which). Nothing may crash or grow beyond the records read; the books read
// are each number once and survive the catalogue's file.

#include "ImportChecks.h"
#include "ScratchDirectory.h"

#include "store/catalogue/MarcImport.h"

namespace {

constexpr int PreviewRecords = 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CurrentDirectoryKept kept;
    const QString file = WriteOfferedFile(
        QStringLiteral("ksiazki.mrc"), QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const MarcPreview preview = PreviewMarcFile(file, PreviewRecords);
    Require(preview.Records <= PreviewRecords, "the dialog looks at the first records only");
    if (!preview.Failure.isEmpty() || preview.Subfields.empty())
        return 0;
    const size_t picked = size > 0 ? data[size - 1] % preview.Subfields.size() : 0;
    CheckImportedBooks(ReadMarcBooks(file, preview.Subfields[picked].Subfield, {}));
    return 0;
}
