/*
 * Declares the packed records that are the byte images of the data files and pins their layout
 * with static asserts, so a change to a field's type or order fails to compile instead of shifting
 * the file format. The records are copied to and from files as raw memory, which is why native
 * byte order and the size of a double are checked before anything else.
 */
#pragma once

// The four fixed-layout records. They are also the elements of the data files,
// so every byte is a file format: packed, little-endian.

#include "store/text/ShortText.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "records are read and written as little-endian memory images");
static_assert(sizeof(double) == 8);

using TDateTime = double;   // days since 1899-12-30; the fraction is the time of day
using Currency = int64_t;   // amount scaled by 10000
// E.g. an amount of 12.50 is held as 125000.
constexpr Currency CurrencyScale = 10000;

// 637 bytes per reader in the file; reader number n sits at (n-1)*637 in the reader file.
struct TReaderRecord {
    ShortText<55> FirstName;
    ShortText<100> Surname;
    ShortText<11> Pesel;
    uint8_t Gender;
    ShortText<150> City;
    ShortText<50> Street;
    ShortText<6> PostalCode;
    TDateTime BirthDate;
    TDateTime EnrolDate;
    uint8_t Withdrawn;
    TDateTime WithdrawDate;
    uint8_t Reserved[14];
    ShortText<12> Phone;
    int32_t GgNumber;
    ShortText<100> SkypeName;
    ShortText<100> Email;
} __attribute__((packed));

// 3 bytes per registry entry; where more than one entry has Active set, the load takes the last as
// the working year.
struct TYearEntry {
    uint16_t Year;
    uint8_t Active;
} __attribute__((packed));

// 61 bytes per member of a year; ReaderNumber refers to a reader by number.
struct TYearMember {
    int32_t ReaderNumber;
    int32_t CardNumber;
    uint8_t Occupation;
    ShortText<50> Workplace;
    uint8_t Age;
} __attribute__((packed));

// 24 bytes per loan; a LoanDate that is not a number is sorted after all others when loans are
// ordered by date.
struct TLoanRecord {
    int32_t ReaderNumber;
    TDateTime LoanDate;
    TDateTime ReturnDate;
    int32_t BookNumber;
} __attribute__((packed));

constexpr uint8_t NoChoice = 255;   // Gender or Occupation when nothing was chosen

// Each field starts where the previous one ends, so ShortText<N> takes N+1 bytes: FirstName at 0
// takes 56, Surname starts at 56 and takes 101, and Pesel starts at 157.
static_assert(sizeof(TReaderRecord) == 637);
static_assert(offsetof(TReaderRecord, FirstName) == 0);
static_assert(offsetof(TReaderRecord, Surname) == 56);
static_assert(offsetof(TReaderRecord, Pesel) == 157);
static_assert(offsetof(TReaderRecord, Gender) == 169);
static_assert(offsetof(TReaderRecord, City) == 170);
static_assert(offsetof(TReaderRecord, Street) == 321);
static_assert(offsetof(TReaderRecord, PostalCode) == 372);
static_assert(offsetof(TReaderRecord, BirthDate) == 379);
static_assert(offsetof(TReaderRecord, EnrolDate) == 387);
static_assert(offsetof(TReaderRecord, Withdrawn) == 395);
static_assert(offsetof(TReaderRecord, WithdrawDate) == 396);
static_assert(offsetof(TReaderRecord, Reserved) == 404);
static_assert(offsetof(TReaderRecord, Phone) == 418);
static_assert(offsetof(TReaderRecord, GgNumber) == 431);
static_assert(offsetof(TReaderRecord, SkypeName) == 435);
static_assert(offsetof(TReaderRecord, Email) == 536);

static_assert(sizeof(TYearEntry) == 3);
static_assert(offsetof(TYearEntry, Year) == 0);
static_assert(offsetof(TYearEntry, Active) == 2);

static_assert(sizeof(TYearMember) == 61);
static_assert(offsetof(TYearMember, ReaderNumber) == 0);
static_assert(offsetof(TYearMember, CardNumber) == 4);
static_assert(offsetof(TYearMember, Occupation) == 8);
static_assert(offsetof(TYearMember, Workplace) == 9);
static_assert(offsetof(TYearMember, Age) == 60);

static_assert(sizeof(TLoanRecord) == 24);
static_assert(offsetof(TLoanRecord, ReaderNumber) == 0);
static_assert(offsetof(TLoanRecord, LoanDate) == 4);
static_assert(offsetof(TLoanRecord, ReturnDate) == 12);
static_assert(offsetof(TLoanRecord, BookNumber) == 20);
