/*
 * Builds the whole command table once, on first use, from the reader, loan, settings and window
 * tables in that order. `FindCommandType` looks up an entry by its kind, returning null if none
 * matches.
 */
#include "Commands.h"

#include "CommandSupport.h"

namespace seq {

const std::vector<CommandType>& CommandTypes()
{
    static const std::vector<CommandType> table = [] {
        std::vector<CommandType> all;
        for (std::vector<CommandType> part : { ReaderCommands(), LoanCommands(), SettingsCommands(), WindowCommands() })
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return table;
}

const CommandType* FindCommandType(const QString& kind)
{
    for (const CommandType& type : CommandTypes()) {
        if (type.Kind == kind)
            return &type;
    }
    return nullptr;
}

} // namespace seq
