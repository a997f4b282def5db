#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// The PESEL number as a check of what the librarian typed: eleven digits, the first six
// the date of birth (the month's tens give the century: 80 for the 1800s, 0 for the 1900s,
// 20, 40 and 60 for the 2000s, 2100s and 2200s), the tenth even for a woman and odd for a
// man, the eleventh a check digit over the other ten. The check only warns: what is stored
// is what was typed.

enum class PeselFinding {
    NotElevenDigits, // nothing else is looked at
    WrongCheckDigit,
    NoSuchDate, // the first six digits name no calendar date
    BirthDateDiffers, // from the date of birth given beside it
    SexDiffers, // from the gender chosen (none chosen: not compared)
};

// The date of birth eleven digits encode; nullopt when they name no date.
std::optional<QDate> PeselBirthDate(QStringView digits);

// What disagrees, in the order of the enum; empty for an empty PESEL and for one that
// agrees with the reader's date of birth and gender (0 woman, 1 man, anything else none).
QList<PeselFinding> CheckPesel(QStringView pesel, QDate birthDate, uint8_t gender);

// What the librarian is told of the findings, each named.
QString PeselDoubts(
    QStringView pesel, QDate birthDate, uint8_t gender, const QList<PeselFinding>& findings);
// The doubts about a reader about to be stored (the PESEL's, another reader's likeness), one
// after another, ending in the question whether to store the reader anyway.
QString StoreAnywayQuestion(const QStringList& doubts);
