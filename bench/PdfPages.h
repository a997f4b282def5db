#pragma once

#include "ui/paper/PagePainting.h"

#include <QString>

// The pages as WritePdfFile lays them (A4, the pages' own margins) into a file written whole,
// on this thread, reporting and asking as the progress dialog does. The pages painted; 0
// when the file could not be written or the painting did not end.
int PdfPages(const QString& fileName, PageSource& pages, const ProgressReport& report = {},
    const CancelCheck& cancelled = {});
