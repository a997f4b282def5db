#pragma once

#include <QString>

#include <set>

namespace seq {

// The faults of the window that the issue "Nothing a librarian enters is lost or lands on
// the wrong record" lists, by its numbers, on the roads the sequences walk. A command that
// walks such a road names the fault; while the fault is open in this tree, a step that
// fails there ends its sequence (counted) instead of failing the run.
enum KnownFault : int {
    ReloadWithoutActiveYear = 1,
    SelectedLoanSurvivesReload = 2,
    CorrectionStartsFromEmptyEdits = 3,
    ContactsLostOrMixed = 4,
    SearchFieldKeepsCorrection = 5,
    CarryOverReplacesWorkingYear = 6,
    NewYearReplacesUnregisteredFile = 7,
    ReloadDiscardsUnasked = 8,
    PhonePaddingTyped = 12,
    TypedDateDiffers = 13,
    TodayRenewedOnlyAtMidnight = 14,
    CardNumberTaken = 15,
    ArrowKeysMoveWithoutChoosing = 16,
    ReaderTabResetsOccupation = 17,
    RefreshPrinciple = 100, // one refresh path after a reload, restore or year switch
};

// The known faults not fixed yet in this tree.
const std::set<int>& OpenKnownFaults();
QString KnownFaultName(int fault);

} // namespace seq
