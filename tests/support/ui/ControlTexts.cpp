/*
 * Turns what list views, combo boxes and widgets show into plain strings and string lists, so a
 * test can compare them with QCOMPARE and have any difference printed.
 */
#include "ControlTexts.h"

#include <QComboBox>
#include <QListView>
#include <QWidget>

QStringList Rows(const QListView& view)
{
    QStringList rows;
    // Each row is read only in column 0, as its display text.
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

QString EnabledStates(const QList<const QWidget*>& controls)
{
    QStringList states;
    for (const QWidget* control : controls)
        states << (control->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    return states.join(u' ');
}

QStringList Entries(const QComboBox& box)
{
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}
