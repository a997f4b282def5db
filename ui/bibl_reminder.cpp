#include "ui/bibl.h"

#include "store/ArchiveReminder.h"
#include "store/Store.h"
#include "ui/ArchiveReminderBar.h"
#include "ui_bibl.h"

#include <QVBoxLayout>

// The reminder to archive: a bar above the tabs while the last archiving is
// ArchiveIntervalDays old or older. It asks nothing, so the librarian may lend the moment
// the window opens.

void TForm1::SetUpArchiveReminder()
{
    // The bar stands above the client area; the form's controls keep their places in it.
    QWidget* client = takeCentralWidget();
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ArchiveReminder = new ArchiveReminderBar(column);
    layout->addWidget(ArchiveReminder);
    layout->addWidget(client);
    setCentralWidget(column);

    connect(ArchiveReminder, &ArchiveReminderBar::archiveNowClicked, this, &TForm1::Button10Click);
    connect(ArchiveReminder, &ArchiveReminderBar::shownOrHidden, this, &TForm1::FitWindowToContents);
}

void TForm1::CheckArchiveReminder()
{
    ArchiveReminder->showWhenDue(ArchiveReminderDue(S), ArchiveReminderText(S));
}
