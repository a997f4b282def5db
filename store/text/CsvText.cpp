#include "store/text/CsvText.h"

namespace {

QString CsvField(QString field)
{
    // A tab or a carriage return first is dropped by some spreadsheets, and what follows
    // read as a formula.
    static const QString FormulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && FormulaStarts.contains(field.front()))
        field.prepend(u'\'');
    if (field.contains(u';') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r'))
        return u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return field;
}

} // namespace

QString CsvRow(const QStringList& fields)
{
    QStringList cells;
    cells.reserve(fields.size());
    for (const QString& field : fields)
        cells << CsvField(field);
    return cells.join(u';');
}

QByteArray CsvFileBytes(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows)
        text += CsvRow(row) + QStringLiteral("\r\n");
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}
