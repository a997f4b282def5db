#include "ui/desktop/DesktopServices.h"

#include "ui/desktop/PolishFileDetails.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdio>

namespace {
const QString Title = QStringLiteral("Czytelnik");

// The extension of a filter's first pattern: "pdf" for "Dokument PDF (*.pdf)".
QString FilterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

// Room beside the caption for the title bar's icon and buttons.
constexpr int TitleBarButtonsWidth = 160;

// A window manager cuts a caption wider than its box ("Cz…nik" over a short notice): the
// box is made at least as wide as its caption and the title bar's buttons.
void KeepCaptionWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + TitleBarButtonsWidth;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// A question opens where the librarian's pointer may be about to click: on a progress
// dialog's "Anuluj", say, which a question replaces under the pointer. Its buttons take no
// click for a first moment, so that no click meant for what stood there before answers it.
class EarlyClickGuard final : public QObject {
public:
    static constexpr int GuardMs = 500;

    explicit EarlyClickGuard(QMessageBox& box)
        : QObject(&box)
    {
        box.installEventFilter(this);
        for (QAbstractButton* button : box.buttons())
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (qobject_cast<QMessageBox*>(watched))
                Shown.start();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return Shown.isValid() && !Shown.hasExpired(GuardMs);
        default:
            return false;
        }
    }

private:
    QElapsedTimer Shown;
};

// The program's message box: titled "Czytelnik", its caption whole.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, Title, text, QMessageBox::Ok, parent);
    KeepCaptionWhole(box);
    box.exec();
}
} // namespace


void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt)
{
    dialog.setWindowTitle(caption);
    // A window manager cuts a caption that is wider than the box; the prompt repeats it,
    // where nothing cuts it, when there is no prompt of its own.
    dialog.setLabelText(prompt.isEmpty() ? caption : prompt);
    // The box sizes itself to its contents: a wide enough edit makes room for the caption.
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption) + TitleBarButtonsWidth);
}

void PrepareFolderChooser(QFileDialog& dialog, const QString& prompt)
{
    dialog.setWindowTitle(prompt);
    dialog.setFileMode(QFileDialog::Directory);
    // Folders only, none preselected, and no making of new ones: the chooser starts at
    // the desktop and takes a folder that exists.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    dialog.setDirectory(QDir(desktop).exists() ? desktop : QDir::homePath());
    if (auto* makeFolder = dialog.findChild<QWidget*>(QStringLiteral("newFolderButton")))
        makeFolder->hide();
}

void QtDesktopServices::showMessage(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void QtDesktopServices::showFailure(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, text);
}

void QtDesktopServices::showError(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, text);
}

bool QtDesktopServices::askYesNo(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, Title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    KeepCaptionWhole(box);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    new EarlyClickGuard(box);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtDesktopServices::inputText(QWidget* parent, const QString& caption,
                                     const QString& prompt, const QString& defaultText)
{
    QInputDialog dialog(parent);
    PrepareInputDialog(dialog, caption, prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtDesktopServices::openFileName(QWidget* parent, const QString& startFolder,
                                        const QString& lastFile, const QString& defaultSuffix,
                                        const QString& filter)
{
    QFileDialog dialog(parent);
    ShowFileDetailsInPolish(dialog);
    dialog.setNameFilters(filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)
        << QStringLiteral("Wszystkie pliki (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(startFolder);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!lastFile.isEmpty())
        dialog.selectFile(lastFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDesktopServices::chooseFolder(QWidget* parent, const QString& prompt)
{
    QFileDialog dialog(parent);
    PrepareFolderChooser(dialog, prompt);
    ShowFileDetailsInPolish(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDesktopServices::saveFileName(QWidget* parent, const QString& caption,
                                        const QString& proposedFile, const QString& filter,
                                        const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption);
    ShowFileDetailsInPolish(dialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    // With several filters ("…(*.pdf);;…(*.txt)"), a name typed bare gets the chosen one's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(FilterSuffix(chosen)); });
    // The folder and the name apart: a whole path would be offered as a name to type over.
    const QFileInfo proposed(proposedFile);
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool QtDesktopServices::confirm(QWidget* parent, const QString& text, const QString& proceedText,
                                const QString& backText)
{
    QMessageBox box(QMessageBox::Warning, Title, text, QMessageBox::NoButton, parent);
    const QPushButton* proceed = box.addButton(proceedText, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(backText, QMessageBox::RejectRole);
    KeepCaptionWhole(box);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    new EarlyClickGuard(box);
    box.exec();
    return box.clickedButton() == proceed;
}

bool QtDesktopServices::choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtDesktopServices::askChoice(QWidget* parent, const QString& text, const QStringList& choices)
{
    QMessageBox box(QMessageBox::Question, Title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    box.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    KeepCaptionWhole(box);
    new EarlyClickGuard(box);
    box.exec();
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

bool QtDesktopServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void QtDesktopServices::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

void QtDesktopServices::runModal(QDialog& dialog)
{
    dialog.exec();
}

void ReportStartRefusal(DesktopServices& services, const QString& reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    services.showFailure(nullptr, reason);
}
