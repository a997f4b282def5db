#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <cstring>

// A length byte followed by N bytes of Windows-1250 text. Only the first `Length`
// bytes are significant; the bytes after them are carried untouched.
template <int N>
struct ShortText {
    static_assert(N > 0 && N < 256);
    static constexpr int Capacity = N;

    uint8_t Length;
    char Chars[N];

    // The significant bytes, never more than the capacity even when the length byte lies.
    QByteArray bytes() const { return view().toByteArray(); }
    QByteArrayView view() const { return QByteArrayView(Chars, std::min<int>(Length, N)); }

    // Stores `text` cut to the capacity; bytes after the new length keep what they held.
    void assign(QByteArrayView text)
    {
        const int n = static_cast<int>(std::min<qsizetype>(text.size(), N));
        if (n > 0)
            std::memcpy(Chars, text.data(), static_cast<size_t>(n));
        Length = static_cast<uint8_t>(n);
    }

    // `count` copies of `fill`, as the blank record and fixed-width fields want.
    void fill(char fillChar, int count)
    {
        const int n = std::clamp(count, 0, N);
        std::memset(Chars, fillChar, static_cast<size_t>(n));
        Length = static_cast<uint8_t>(n);
    }
} __attribute__((packed));
