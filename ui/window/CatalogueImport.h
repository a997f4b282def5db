#pragma once

#include <functional>

class QString;
class SharedDesk;

// "Importuj katalog…" once the file is chosen: the librarian says where the file (MARC 21
// or CSV) keeps the books, it is read off the window's thread behind a progress dialog that
// can cancel, one question covers the numbers the catalogue has already, and the catalogue
// changes only after the whole file was read. What was added, replaced, kept and skipped is
// reported, after `showChangedCatalogue` has shown the catalogue changed (when it did).
void ImportCatalogue(SharedDesk& desk, const QString& fileName,
    const std::function<void()>& showChangedCatalogue);
