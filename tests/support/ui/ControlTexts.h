#pragma once

#include <QStringList>

class QComboBox;
class QListView;

// What a list box or a drop-down box shows, row by row, for comparing in tests.
QStringList Rows(const QListView& view);
QStringList Entries(const QComboBox& box);
