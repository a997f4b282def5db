#pragma once

#include <QDialog>

#include <memory>

class DesktopServices;
struct TReaderRecord;

namespace Ui {
class ContactDialog;
}

// "Dane kontaktowe": shows a reader's telephone, GG number, Skype name and e-mail,
// stores what is typed into that reader record only ("Zapisz"), and hands the stored
// values to the desktop's openers as links.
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

    std::unique_ptr<Ui::ContactDialog> ui;
    TReaderRecord& Reader;
    DesktopServices& Services;
};
