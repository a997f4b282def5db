#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <random>

// The sequences' one source of chance: everything a sequence does follows from its seed.
namespace seq {

class Random final {
public:
    explicit Random(uint64_t seed) : Engine(seed) { }

    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(Engine); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Engine); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Engine) < p; }
    double fraction() { return std::uniform_real_distribution<double>(0, 1)(Engine); }
    QDate dateBetween(QDate first, QDate last)
    {
        return first.addDays(between(0, static_cast<int>(first.daysTo(last))));
    }
    template <class List> const auto& pick(const List& list) { return list[below(static_cast<int>(std::size(list)))]; }

    // Texts a librarian types: names with Polish letters, empty texts, long texts, blanks
    // around, digits, and now and then a character Windows-1250 has no byte for.
    QString name();
    QString anyText();
    QString digits(int count);
    // A whole number as typed: mostly valid, sometimes not a number at all.
    QString typedNumber(int low, int high);

private:
    std::mt19937_64 Engine;
};

} // namespace seq
