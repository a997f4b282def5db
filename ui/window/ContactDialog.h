#pragma once

#include <QDialog>

#include <memory>

class DesktopServices;
class QUrl;
struct TReaderRecord;

namespace Ui {
class ContactDialog;
}

// "Dane kontaktowe": shows a reader's telephone, GG number, Skype name and e-mail,
// stores what is typed into that reader record only ("Zapisz", which closes it), and
// hands the stored values to the desktop's openers as links.
class ContactDialog final : public QDialog {
    Q_OBJECT
public:
    ContactDialog(TReaderRecord& reader, DesktopServices& services, QWidget* parent = nullptr);
    ~ContactDialog() override;

Q_SIGNALS:
    // "Zapisz" took all four fields into the reader record.
    void stored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void storeContactDetails();
    void contactByGg();
    void contactBySkype();
    void contactByEmail();

private:
    void ShowContactDetails();
    void moveOnWithEnter();
    // The link handed to the desktop; when no program takes it, `address` (what the link
    // names, `what` says what it is) goes to the clipboard and the librarian is told.
    void OpenLink(const QUrl& link, const QString& what, const QString& address);

    std::unique_ptr<Ui::ContactDialog> ui;
    TReaderRecord& Reader;
    DesktopServices& Services;
};
