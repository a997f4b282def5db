#include "KnownFaults.h"

namespace seq {

const std::set<int>& OpenKnownFaults()
{
    static const std::set<int> open = { ReloadWithoutActiveYear, SelectedLoanSurvivesReload,
        CorrectionStartsFromEmptyEdits, ContactsLostOrMixed, SearchFieldKeepsCorrection,
        CarryOverReplacesWorkingYear, NewYearReplacesUnregisteredFile, ReloadDiscardsUnasked,
        PhonePaddingTyped, TypedDateDiffers, TodayRenewedOnlyAtMidnight, CardNumberTaken,
        ArrowKeysMoveWithoutChoosing, ReaderTabResetsOccupation, RefreshPrinciple };
    return open;
}

QString KnownFaultName(int fault)
{
    return fault == RefreshPrinciple ? QStringLiteral("one refresh path")
                                     : QStringLiteral("fault %1").arg(fault);
}

} // namespace seq
