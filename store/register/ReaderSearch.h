#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

class Store;

// The entries of the "Pokaż" box, in its order.
enum class ReaderView : int { All = 0, Active = 1, Withdrawn = 2 };

// The reader numbers of ReaderOrder, in its order, that entry `choice` of the "Pokaż"
// box shows; a choice that is no entry (typed text) shows none.
std::vector<int32_t> ShownReaders(const Store& store, int choice);

// The reader search fields as the choice byte SearchMode holds them; any other value (one
// another use of the byte gave it) searches no field.
enum ReaderSearchField : uint8_t {
    NoSearchField = 0,
    SearchBySurname = 1,
    SearchByFirstName = 2,
    SearchByPesel = 3,
};

// The field entry `boxIndex` of the search field box names ("Nazwisko", "Imię", "PESEL");
// no field for no entry (-1).
ReaderSearchField ReaderSearchFieldAt(int boxIndex);

// The caption of the input box that asks for the searched text; empty for no field.
QString SearchCaption(uint8_t mode);

// The reader numbers of ReaderOrder, in its order, whose field `mode` matches the
// answer typed into the input box (Windows-1250): a name contains the answer, cut to
// 150 characters, upper-cased and trimmed, and an empty answer is found nowhere; a PESEL
// equals the answer cut to 150 characters exactly.
std::vector<int32_t> FindReaders(const Store& store, uint8_t mode, QByteArrayView answer);

// A row of a search result: the reader row cut to its first 150 characters.
QByteArray SearchResultRow(const Store& store, int32_t readerNumber);
