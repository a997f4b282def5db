/*
 * Keeps the set of open known-fault numbers, which is empty here, and names a fault for messages.
 */
#include "KnownFaults.h"

namespace seq {

const std::set<int>& OpenKnownFaults()
{
    static const std::set<int> open = {};
    return open;
}

QString KnownFaultName(int fault)
{
    return fault == RefreshPrinciple ? QStringLiteral("one refresh path")
                                     : QStringLiteral("fault %1").arg(fault);
}

} // namespace seq
