#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class DesktopServices;
class QComboBox;
class QLineEdit;
class QWidget;

// The one whole-number conversion of every handler: the text as the standard
// conversion reads it, or — when it is not a whole number — the conversion error box
// naming the text, and nullopt so the handler stops there.
std::optional<int32_t> ReadInteger(const QString& text, DesktopServices& services, QWidget* parent);
std::optional<int32_t> ReadInteger(
    const QLineEdit& edit, DesktopServices& services, QWidget* parent);
std::optional<int32_t> ReadInteger(
    const QComboBox& box, DesktopServices& services, QWidget* parent);
// A book number typed into `edit`: when it is no whole number, an error box saying what is
// wanted, the focus back in the edit with its text selected for typing over, and nullopt.
std::optional<int32_t> ReadBookNumber(QLineEdit& edit, DesktopServices& services, QWidget* parent);
