#pragma once

#include <QStringList>

class Store;

// "Wyświetl wszystkich czytelników": one line per reader, in the alphabetical order of the
// reader list and then any reader that order misses, each reader once: the name padded as
// the loan listings pad it, the PESEL, and the address (street, postal code and town).
QStringList AllReadersLines(const Store& store);
