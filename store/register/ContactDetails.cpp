/*
 * Copies and compares only the four contact fields of reader records, leaving the other fields
 * alone.
 */
#include "store/register/ContactDetails.h"

void CopyContactDetails(TReaderRecord& to, const TReaderRecord& from)
{
    to.Phone = from.Phone;
    to.GgNumber = from.GgNumber;
    to.SkypeName = from.SkypeName;
    to.Email = from.Email;
}

bool SameContactDetails(const TReaderRecord& a, const TReaderRecord& b)
{
    // The texts are compared through their views and the GG number directly.
    return a.Phone.view() == b.Phone.view() && a.GgNumber == b.GgNumber
        && a.SkypeName.view() == b.SkypeName.view() && a.Email.view() == b.Email.view();
}
