#pragma once

#include <QDialog>

#include <memory>

class DesktopServices;
struct TReaderRecord;

namespace Ui {
class TForm3;
}

// "Dane kontaktowe": shows a reader's telephone, GG number, Skype name and e-mail,
// stores what is typed into that reader record only ("Zapisz"), and hands the stored
// values to the desktop's openers as links.
class TForm3 final : public QDialog {
    Q_OBJECT
public:
    TForm3(TReaderRecord& reader, DesktopServices& services, QWidget* parent = nullptr);
    ~TForm3() override;

Q_SIGNALS:
    // "Zapisz" took all four fields into the reader record.
    void stored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void ShowReader();
    void Edit1KeyPress();

    std::unique_ptr<Ui::TForm3> ui;
    TReaderRecord& Reader;
    DesktopServices& Services;
};
