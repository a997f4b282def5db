#pragma once

#include <QStringList>

#include <QList>

class QComboBox;
class QListView;
class QWidget;

// What a list box or a drop-down box shows, row by row, for comparing in tests.
QStringList Rows(const QListView& view);
QStringList Entries(const QComboBox& box);
// Whether each control is enabled, one word each ("on" or "off"), joined by spaces.
QString EnabledStates(const QList<const QWidget*>& controls);
