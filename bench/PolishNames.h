#pragma once

#include "bench/BenchRandom.h"

#include <QString>

// Polish names, towns, streets and workplaces, with their diacritics, for the
// generated register.

struct PersonName {
    QString firstName;
    QString surname;
    bool female = false;
};

PersonName RandomPersonName(BenchRandom& random);
QString RandomCity(BenchRandom& random);
QString RandomStreet(BenchRandom& random);
QString RandomWorkplace(BenchRandom& random);

// Lower case without diacritics ("Łukasz Żak" -> "lukasz zak"), for logins and e-mails.
QString AsciiLogin(const QString& text);
