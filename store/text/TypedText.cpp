#include "store/text/TypedText.h"

#include "store/text/PolishText.h"

QByteArray TypedField(QStringView typed, int capacity)
{
    return TrimCp1250(ToCp1250(typed)).left(capacity);
}

QByteArray TypedUpperField(QStringView typed, int capacity)
{
    // Upper-casing never changes the length, so it may follow the cut.
    return UpperCp1250(TypedField(typed, capacity));
}
