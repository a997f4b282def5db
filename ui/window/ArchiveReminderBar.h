#pragma once

#include <QFrame>

class QLabel;

// The reminder to archive, a bar above the tabs that asks nothing and blocks nothing:
// the date of the last archiving, "Archiwizuj teraz" and a close button. Closed by the
// librarian, it stays away for the rest of the run.
class ArchiveReminderBar final : public QFrame {
    Q_OBJECT
public:
    explicit ArchiveReminderBar(QWidget* parent = nullptr);

    // Shows the text while the reminder is due, hides the bar when it is not; once closed
    // by the librarian it stays hidden.
    void showWhenDue(bool due, const QString& text);
    bool closedByLibrarian() const { return Closed; }

Q_SIGNALS:
    void archiveNowClicked();
    // Shown or hidden: the window's height follows.
    void shownOrHidden();

private:
    void closeByLibrarian();

    QLabel* Text = nullptr;
    bool Closed = false;
};
