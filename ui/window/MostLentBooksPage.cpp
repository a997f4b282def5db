/*
 * Shows the most-lent books report for the store's S->ActiveYear. SetUpControls wires two buttons:
 * one puts the report's lines on the store and opens the listing, the other saves the same report
 * as a CSV file. The CSV file's suggested name carries the year.
 */
#include "ui/window/MostLentBooksPage.h"

#include "store/register/Store.h"
#include "store/reports/MostLentBooks.h"
#include "ui/window/ControlTable.h"
#include "ui/window/ReportCsvFile.h"
#include "ui/window/SharedDesk.h"
#include "ui_MostLentBooksPage.h"

namespace {

using On = ControlTable::On;

} // namespace

MostLentBooksPage::MostLentBooksPage(QWidget* parent)
    : SettingsPage(parent)
    , ui(std::make_unique<Ui::MostLentBooksPage>())
{
    ui->setupUi(this);
}

MostLentBooksPage::~MostLentBooksPage() = default;

void MostLentBooksPage::SetUpControls()
{
    Controls->connect(*this, {
        { ui->ShowMostLentButton, On::Click, &MostLentBooksPage::showMostLentBooks },
        { ui->SaveMostLentCsvButton, On::Click, &MostLentBooksPage::saveMostLentCsv },
    });
}

void MostLentBooksPage::showMostLentBooks()
{
    // The lines go onto the store before showListing is called.
    S->ViewerLines = MostLentLines(*S);
    Desk->showListing(QStringLiteral("Najczęściej wypożyczane ") + QString::number(S->ActiveYear));
}

void MostLentBooksPage::saveMostLentCsv()
{
    // The CSV text is passed as a lambda, so SaveReportCsv decides when MostLentCsv runs.
    SaveReportCsv(*Desk, QStringLiteral("Zapisz najczęściej wypożyczane"),
        QStringLiteral("najczesciej-wypozyczane-%1.csv").arg(S->ActiveYear), [this] { return MostLentCsv(*S); });
}
