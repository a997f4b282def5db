#include "ui/bibl.h"

#include "store/PolishText.h"
#include "store/Store.h"
#include "ui/ControlChoices.h"
#include "ui/StoreListModel.h"
#include "ui_bibl.h"

void TForm1::FillReaderList()
{
    // Any filter or search result shown before is dropped; no row stays selected.
    ReaderList->reset([this] { S.ListedReaders = S.ReaderOrder; });
}

void TForm1::FillMemberList()
{
    // MemberOrder has been rebuilt by the caller; the rows follow it.
    MemberList->reset();
}

void TForm1::FillShowBox()
{
    ui->ComboBox2->clear();
    ui->ComboBox2->addItems({ QStringLiteral("Wszystkich"), QStringLiteral("Aktywnych"),
        QStringLiteral("Wypisanych") });
    ShowChoice(*ui->ComboBox2, -1);
}

void TForm1::FillSearchFieldBox()
{
    ui->ComboBox3->clear();
    ui->ComboBox3->addItems(
        { QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("PESEL") });
    ShowChoice(*ui->ComboBox3, -1);
}

QString TForm1::ReaderRow(int readerNumber) const
{
    return FromCp1250(S.ReaderName(readerNumber));
}
