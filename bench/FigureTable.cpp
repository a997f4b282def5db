/*
 * Formats each figure's value, reference, ratio and bounds into aligned columns under one header
 * line, and judges it: WRONG when its result was wrong, blank with no bound, otherwise met or
 * MISSED.
 */
#include "bench/FigureTable.h"

#include <algorithm>

namespace {

// Seconds below one show as milliseconds, with two decimals under 10 ms: 0.0042 gives 4.20 ms,
// 0.25 gives 250.0 ms and 1.5 gives 1.50 s; bytes always show as MB.
QString Amount(double value, Figure::Unit unit)
{
    if (unit == Figure::Unit::Bytes)
        return QStringLiteral("%1 MB").arg(value / 1e6, 0, 'f', 1);
    if (value < 1.0)
        return QStringLiteral("%1 ms").arg(value * 1e3, 0, 'f', value < 0.01 ? 2 : 1);
    return QStringLiteral("%1 s").arg(value, 0, 'f', 2);
}

QString Target(const Figure& f)
{
    QStringList parts;
    if (f.maxValue > 0)
        parts.append(QStringLiteral("≤ ") + Amount(f.maxValue, f.unit));
    if (f.maxRatio > 0)
        parts.append(QStringLiteral("≤ %1×").arg(f.maxRatio, 0, 'g', 3));
    return parts.join(QStringLiteral(", "));
}

QString Padded(const QString& text, int width)
{
    return text.leftJustified(width);
}

} // namespace

bool Figure::met() const
{
    // A bound of 0 is no bound; a figure with neither bound still needs a correct result.
    return correct && (maxValue <= 0 || value <= maxValue) && (maxRatio <= 0 || ratio() <= maxRatio);
}

void FigureTable::add(const Figure& figure)
{
    Figures.append(figure);
}

void FigureTable::print(std::FILE* out) const
{
    // The starting widths fit the header words "figure" and "reference"; leftJustified pads but
    // never cuts, so each column grows to its widest entry.
    int nameWidth = 6;
    int referenceWidth = 9;
    for (const Figure& f : Figures) {
        nameWidth = std::max(nameWidth, int(f.name.size()));
        referenceWidth = std::max(referenceWidth,
                                  int(f.reference.size() + Amount(f.referenceValue, f.unit).size() + 1));
    }
    const auto line = [&](const QString& name, const QString& value, const QString& reference,
                          const QString& ratio, const QString& target, const QString& verdict,
                          const QString& note) {
        const QString text = Padded(name, nameWidth) + QStringLiteral("  ") + Padded(value, 10)
            + QStringLiteral("  ") + Padded(reference, referenceWidth) + QStringLiteral("  ")
            + Padded(ratio, 8) + QStringLiteral("  ") + Padded(target, 16) + QStringLiteral("  ")
            + Padded(verdict, 8) + note;
        // Trimming drops the padding left after the last filled column.
        std::fprintf(out, "%s\n", qPrintable(text.trimmed()));
    };
    line(QStringLiteral("figure"), QStringLiteral("measured"), QStringLiteral("reference"),
         QStringLiteral("ratio"), QStringLiteral("target"), QStringLiteral("result"), QString());
    for (const Figure& f : Figures) {
        const QString reference = f.reference.isEmpty()
            ? QString()
            : f.reference + QLatin1Char(' ') + Amount(f.referenceValue, f.unit);
        const QString ratio = f.referenceValue > 0
            ? QStringLiteral("%1×").arg(f.ratio(), 0, 'f', f.ratio() < 0.1 ? 3 : 2)
            : QString();
        const QString verdict = !f.correct        ? QStringLiteral("WRONG")
            : !f.hasTarget()                    ? QString()
            : f.met()                           ? QStringLiteral("met")
                                                : QStringLiteral("MISSED");
        line(f.name, Amount(f.value, f.unit), reference, ratio, Target(f), verdict, f.note);
    }
}

bool FigureTable::allMet() const
{
    // An empty table counts as met.
    return std::all_of(Figures.begin(), Figures.end(), [](const Figure& f) { return f.met(); });
}
