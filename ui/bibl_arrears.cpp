/*
 * Button26Click has S check arrears, then shows their count and money total; Button29Click has S
 * build the arrears report and opens it in the text viewer, titled with today's date.
 */
#include "ui/bibl.h"

#include "store/DateTexts.h"
#include "store/NumberTexts.h"
#include "store/Store.h"
#include "ui_bibl.h"

namespace {

constexpr int TotalWidth = 12;

} // namespace

void TForm1::Button26Click()
{
    S.CheckArrears();
    ui->Label38->setText(QString::number(S.ArrearCount()));
    ui->Label40->setText(MoneyText(S.ArrearTotal, TotalWidth));
}

void TForm1::Button29Click()
{
    S.BuildArrearReport();
    ShowTextViewer(QStringLiteral("Raport zaległości na dzień : ") + DateText(S.Today));
}
