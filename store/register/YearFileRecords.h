#pragma once

#include "store/register/Records.h"

#include <QString>

#include <vector>

// The records of a year file outside the working store (another year than the one
// loaded): its members, and its loans when asked for, as far as the file holds them, as
// the load reads them. False when the file was damaged (short of its counts, or a
// read failed); what it held whole is then in the tables.
bool ReadYearFileRecords(
    const QString& fileName, std::vector<TYearMember>& members, std::vector<TLoanRecord>* loans);
