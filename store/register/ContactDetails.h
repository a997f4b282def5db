#pragma once

#include "store/register/Records.h"

// The four contact fields of a reader record: telephone, GG number, Skype name, e-mail.

// Copies them, every byte of the fields, from one record into another.
void CopyContactDetails(TReaderRecord& to, const TReaderRecord& from);
// Whether two records hold the same contact details, as texts and number.
bool SameContactDetails(const TReaderRecord& a, const TReaderRecord& b);
