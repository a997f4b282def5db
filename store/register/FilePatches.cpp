/*
 * Rewrites a file with patches laid over it by streaming the original through QSaveFile. For each
 * patch in turn, WritePatched copies the untouched gap before it with CopyBytes, skips the
 * original's bytes the patch replaces and writes the patch instead; the tail follows last. One
 * reused buffer carries every gap, at most PieceBytes at a time. Any failed check, short read or
 * short write cancels the save.
 */
#include "store/register/FilePatches.h"

#include "store/register/FileIo.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr qint64 PieceBytes = 1 << 20;

// `bytes` bytes from `from` to `to`, in pieces.
bool CopyBytes(QFile& from, QSaveFile& to, qint64 bytes, QByteArray& piece)
{
    while (bytes > 0) {
        const qint64 size = std::min(bytes, PieceBytes);
        piece.resize(size);
        if (from.read(piece.data(), size) != size || to.write(piece) != size)
            return false;
        bytes -= size;
    }
    return true;
}

} // namespace

bool WritePatched(const QString& fileName, std::span<const FilePatch> patches)
{
    if (KindOfFile(fileName) != FileKind::Regular)
        return false;
    QFile original(fileName);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = original.size();
    QSaveFile patched(fileName);
    if (!patched.open(QIODevice::WriteOnly))
        return false;
    QByteArray piece;
    qint64 at = 0;
    bool written = true;
    for (const FilePatch& patch : patches) {
        // A patch that starts before the last one ended, or runs past the end, fails here; e.g.
        // with size 100, a patch of 20 bytes at 90 fails. Once written is false, && skips every
        // later copy.
        written = written && patch.Offset >= at && patch.Offset + patch.Bytes.size() <= size
            && CopyBytes(original, patched, patch.Offset - at, piece)
            && original.skip(patch.Bytes.size()) == patch.Bytes.size()
            && patched.write(patch.Bytes) == patch.Bytes.size();
        at = patch.Offset + patch.Bytes.size();
    }
    // atEnd is false when the file grew after its size was taken, which also fails the save.
    written = written && CopyBytes(original, patched, size - at, piece) && original.atEnd();
    // As WriteWholeFile: a full disk shows only when the buffer is flushed.
    if (!written || !patched.flush()) {
        patched.cancelWriting();
        return false;
    }
    return patched.commit();
}
