/*
 * Builds the bar that reminds the librarian to archive: a label that takes the row's spare width,
 * a button passed on as archiveNowClicked, and a close button that sets Closed for good.
 * showWhenDue changes the text only when the bar is to be shown, and emits shownOrHidden only when
 * its visibility really changes. Closing hides the bar and emits the same signal, so the window's
 * height follows in both cases.
 */
#include "ui/window/ArchiveReminderBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

ArchiveReminderBar::ArchiveReminderBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ArchiveReminderBar"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // A pale yellow note, as desktop programs show one that waits for no answer.
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    look.setColor(QPalette::WindowText, QColor(0x3B, 0x2F, 0x00));
    setPalette(look);

    Text = new QLabel(this);
    Text->setObjectName(QStringLiteral("ArchiveReminderText"));
    auto* archiveNow = new QPushButton(QStringLiteral("Archiwizuj teraz"), this);
    archiveNow->setObjectName(QStringLiteral("ArchiveNowButton"));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("CloseArchiveReminderButton"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("Zamknij przypomnienie"));
    close->setAccessibleName(QStringLiteral("Zamknij przypomnienie"));
    close->setAutoRaise(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 6, 4);
    row->addWidget(Text, 1);
    row->addWidget(archiveNow);
    row->addWidget(close);

    connect(archiveNow, &QPushButton::clicked, this, &ArchiveReminderBar::archiveNowClicked);
    connect(close, &QToolButton::clicked, this, &ArchiveReminderBar::closeByLibrarian);
    // The bar starts hidden; showWhenDue decides whether it appears.
    hide();
}

void ArchiveReminderBar::showWhenDue(bool due, const QString& text)
{
    // A closed bar outranks a due reminder.
    const bool show = due && !Closed;
    if (show)
        Text->setText(text);
    // If the bar is already in the wanted state, return without a signal. For example, due with
    // the bar already shown leaves the window's height alone.
    if (show == !isHidden())
        return;
    setVisible(show);
    Q_EMIT shownOrHidden();
}

void ArchiveReminderBar::closeByLibrarian()
{
    // Nothing in this file sets Closed back to false, so every later showWhenDue keeps the bar
    // hidden.
    Closed = true;
    hide();
    Q_EMIT shownOrHidden();
}
