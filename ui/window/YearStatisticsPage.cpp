/*
 * Connects the page's two buttons to reports of the working year. Each click computes the
 * statistics anew from the store: one button shows them as lines in the text viewer through the
 * desk, and the other writes them as CSV rows through SaveReportCsv.
 */
#include "ui/window/YearStatisticsPage.h"

#include "store/register/Store.h"
#include "store/reports/YearStatistics.h"
#include "store/text/CsvText.h"
#include "ui/window/ControlTable.h"
#include "ui/window/ReportCsvFile.h"
#include "ui/window/SharedDesk.h"
#include "ui_YearStatisticsPage.h"

namespace {

using On = ControlTable::On;

} // namespace

YearStatisticsPage::YearStatisticsPage(QWidget* parent)
    : SettingsPage(parent)
    , ui(std::make_unique<Ui::YearStatisticsPage>())
{
    ui->setupUi(this);
}

YearStatisticsPage::~YearStatisticsPage() = default;

void YearStatisticsPage::SetUpControls()
{
    Controls->connect(*this, {
        { ui->ShowYearStatisticsButton, On::Click, &YearStatisticsPage::showYearStatistics },
        { ui->SaveYearStatisticsCsvButton, On::Click, &YearStatisticsPage::saveYearStatisticsCsv },
    });
}

void YearStatisticsPage::showYearStatistics()
{
    // The lines go into the store first because showListing(title) reads them from there and
    // empties them.
    S->ViewerLines = YearStatisticsLines(ComputeYearStatistics(*S));
    Desk->showListing(QStringLiteral("Statystyka roku ") + QString::number(S->ActiveYear));
}

void YearStatisticsPage::saveYearStatisticsCsv()
{
    // The suggested file name carries the active year, for example statystyka-2024.csv for 2024.
    // The bytes are computed only when the lambda is called.
    SaveReportCsv(*Desk, QStringLiteral("Zapisz statystykę roku"),
        QStringLiteral("statystyka-%1.csv").arg(S->ActiveYear),
        [this] { return CsvFileBytes(YearStatisticsRows(ComputeYearStatistics(*S))); });
}
