#pragma once

#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

// Owning handles for libarchive objects, so every early return frees them.
struct ArchiveReadFree {
    void operator()(archive* handle) const { archive_read_free(handle); }
};
struct ArchiveWriteFree {
    void operator()(archive* handle) const { archive_write_free(handle); }
};
struct ArchiveEntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};
using ArchiveReadHandle = std::unique_ptr<archive, ArchiveReadFree>;
using ArchiveWriteHandle = std::unique_ptr<archive, ArchiveWriteFree>;
using ArchiveEntryHandle = std::unique_ptr<archive_entry, ArchiveEntryFree>;

// libarchive's text for the last error goes to the log: it is English and technical, so the
// librarian's message says in Polish what is wrong, and the log keeps the details.
void LogLibArchiveError(archive* handle, const QString& about);
