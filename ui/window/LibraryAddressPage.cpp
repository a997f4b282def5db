/*
 * Shows and saves the library's name and address. showSettings fills the four edits; the save
 * button trims their texts, takes them and writes them at once, then shows either a failure
 * message or a note.
 */
#include "ui/window/LibraryAddressPage.h"

#include "store/register/Store.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/window/ControlTable.h"
#include "ui/window/SharedDesk.h"
#include "ui_LibraryAddressPage.h"

namespace {

using On = ControlTable::On;

} // namespace

LibraryAddressPage::LibraryAddressPage(QWidget* parent)
    : SettingsPage(parent)
    , ui(std::make_unique<Ui::LibraryAddressPage>())
{
    ui->setupUi(this);
}

// Defined here, where Ui::LibraryAddressPage is complete, so that the unique_ptr can delete it.
LibraryAddressPage::~LibraryAddressPage() = default;

void LibraryAddressPage::SetUpControls()
{
    Controls->connect(*this, {
        // "Zapisz dane biblioteki"
        { ui->SaveLibraryAddressButton, On::Click, &LibraryAddressPage::saveLibraryAddress },
    });
    // Enter steps through name, street, postal code and town, as Tab would.
    Controls->enterMovesOn(
        { ui->LibraryNameEdit, ui->LibraryStreetEdit, ui->LibraryPostalCodeEdit, ui->LibraryTownEdit });
}

void LibraryAddressPage::showSettings()
{
    ui->LibraryNameEdit->setText(S->LibraryName);
    ui->LibraryStreetEdit->setText(S->LibraryStreet);
    ui->LibraryPostalCodeEdit->setText(S->LibraryPostalCode);
    ui->LibraryTownEdit->setText(S->LibraryTown);
}

// The library's address for the reminder letters: a file of its own, written at once.
void LibraryAddressPage::saveLibraryAddress()
{
    // Trimmed, so stray spaces are neither stored nor written; the values are taken even when the
    // write below fails.
    S->LibraryName = ui->LibraryNameEdit->text().trimmed();
    S->LibraryStreet = ui->LibraryStreetEdit->text().trimmed();
    S->LibraryPostalCode = ui->LibraryPostalCodeEdit->text().trimmed();
    S->LibraryTown = ui->LibraryTownEdit->text().trimmed();
    if (!S->SaveLibraryAddress())
        Desk->Services.showMessage(&Desk->Window, SharedDesk::unwrittenFilesMessage({ LibraryAddressFileName }));
    else
        Q_EMIT Desk->noteToShow(QStringLiteral("Zapisano dane biblioteki."));
}
