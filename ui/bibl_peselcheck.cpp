#include "ui/bibl.h"

#include "store/PeselCheck.h"
#include "store/PolishText.h"
#include "ui/ControlChoices.h"
#include "ui/DesktopServices.h"
#include "ui_bibl.h"

// The PESEL check of "&Dodaj czytelnika" and of a stored correction. It only asks: what is
// stored is what was typed, whatever the answer.

bool TForm1::TypedPeselAccepted()
{
    // The PESEL as it will be kept, trimmed, but not yet cut to its 11 characters.
    const QString pesel = FromCp1250(TrimCp1250(ToCp1250(ui->Edit3->text())));
    const QDate birthDate = ui->DateTimePicker1->date();
    const uint8_t gender = StoredChoice(*ui->ComboBox4);
    const QList<PeselFinding> findings = CheckPesel(pesel, birthDate, gender);
    if (findings.isEmpty())
        return true;
    if (Services.confirm(this, PeselWarning(pesel, birthDate, gender, findings),
            QStringLiteral("Zapisz mimo to"), QStringLiteral("Wróć do poprawiania")))
        return true;
    if (ui->Edit3->isEnabled()) {
        ui->Edit3->setFocus();
        ui->Edit3->selectAll();
    }
    return false;
}
