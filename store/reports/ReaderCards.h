#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class Store;

// What a reader's card carries besides the library's name: the reader's name and code.
struct ReaderCard {
    QString Name;   // first name and surname, as stored
    QString Code;   // the reader's code (store/circulation/ScanCodes.h)
    friend bool operator==(const ReaderCard&, const ReaderCard&) = default;
};

// The card of a reader of the register.
ReaderCard CardOfReader(const Store& store, int32_t readerNumber);

// A card for every reader enrolled in the working year, in the order of the member list,
// each reader once; a member naming no reader of the register gets none.
std::vector<ReaderCard> CardsOfWorkingYear(const Store& store);
