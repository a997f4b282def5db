/*
 * Builds the status bar's row of sunken labels, each with a fixed width and alignment taken from a
 * table, and gives index-checked access to their texts.
 */
#include "ui/window/StatusPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

namespace {

struct PanelLook {
    int width;
    Qt::Alignment alignment;
};

// There is one entry for each panel, in panel order. The widths add up to 950 pixels (250 + 3×100
// + 350 + 50).
constexpr PanelLook Looks[StatusPanels::Count] = {
    { 250, Qt::AlignCenter },
    { 100, Qt::AlignRight | Qt::AlignVCenter },
    { 100, Qt::AlignRight | Qt::AlignVCenter },
    { 100, Qt::AlignRight | Qt::AlignVCenter },
    { 350, Qt::AlignCenter },
    { 50, Qt::AlignCenter },
};

} // namespace

StatusPanels::StatusPanels(QStatusBar& bar)
    : QWidget(&bar)
{
    bar.setFixedHeight(BarHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int panel = 0; panel < Count; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFixedWidth(Looks[panel].width);
        label->setAlignment(Looks[panel].alignment);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        row->addWidget(label);
        Panels[panel] = label;
    }
    // The stretch after the labels keeps them packed to the left, and the bar's spare width goes
    // to empty space.
    row->addStretch();
    bar.setContentsMargins(0, 0, 0, 0);
    // The stretch factor of 1 lets the row take the bar's free width.
    bar.addWidget(this, 1);
}

QString StatusPanels::text(int panel) const
{
    // An index outside 0..Count−1 gives an empty string, and setText ignores it.
    return panel >= 0 && panel < Count ? Panels[panel]->text() : QString();
}

void StatusPanels::setText(int panel, const QString& text)
{
    if (panel >= 0 && panel < Count)
        Panels[panel]->setText(text);
}
