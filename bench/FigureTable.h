#pragma once

#include <QList>
#include <QString>

#include <cstdio>

// One measured figure, the reference it is compared with, and what it must reach.
struct Figure {
    enum class Unit { Seconds, Bytes };

    QString name{};
    double value = 0;
    Unit unit = Unit::Seconds;
    QString reference{};        // what `referenceValue` measured
    double referenceValue = 0;
    double maxValue = 0;        // the figure must stay at or below; 0 when not bounded
    double maxRatio = 0;        // the ratio to the reference likewise; 0 when not bounded
    QString note{};
    bool correct = true;        // false when the work gave a wrong result

    double ratio() const { return referenceValue > 0 ? value / referenceValue : 0; }
    bool hasTarget() const { return maxValue > 0 || maxRatio > 0; }
    bool met() const;
};

// The figures of one run, printed as a table.
class FigureTable final {
public:
    void add(const Figure& figure);
    void print(std::FILE* out) const;
    bool allMet() const;

private:
    QList<Figure> Figures;
};
