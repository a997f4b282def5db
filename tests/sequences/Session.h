#pragma once

#include "Model.h"
#include "StartingFolder.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <memory>
#include <set>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListView;
class QWidget;
class MainWindow;
class WindowFixture;

namespace seq {

// What one step may legitimately show and do: the messages and conversion errors it must
// show, the files it must write, the questions it must ask.
struct StepExpectations {
    QStringList Messages;
    QStringList Errors;
    std::set<QString> Written; // data files the step must have written from memory
    QMap<QString, QByteArray> WrittenImages; // ... or from memory as it was before the step
    bool TablesReplaced = false; // a load replaced the tables: no record-by-record frame
    bool Restored = false;       // files replaced by an archive's: they may lose records
    std::set<QString> AgreedReplaced; // files the librarian agreed in this step to have replaced
    bool AnyMessage = false;     // a refusal whose words are the window's to choose
    QStringList Mismatches;      // found by the command itself: "(x) what differs"
    QStringList Questions;       // questions it must ask
    bool MayAsk = false;         // ... and perhaps a warning besides
    // The record the step's command names on screen (1-based, 0 none): stored again, it may
    // rewrite the bytes after a text's length even when no field changed.
    int NamedReader = 0;
    int NamedMember = 0;
};

// One run of the real window over one data folder, driven as a person drives it, with
// the model beside it.
class Session final {
public:
    explicit Session(const StartingFolder& folder);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    WindowFixture& fixture() { return *Fixture; }
    MainWindow& form();
    Model& model() { return M; }
    StepExpectations& expect() { return Expect; }
    // A new step: nothing expected yet, and no answer left over from the last one.
    void beginStep();

    // --- Controls by their names ------------------------------------------------------------
    QWidget& widget(const QString& name);
    template <class T> T& c(const QString& name) { return static_cast<T&>(widget(name)); }
    bool enabled(const QString& name);
    bool actionEnabled(const QString& name);
    int rowCount(const QString& list);
    QStringList rows(const QString& list);
    // The row selected in a list box, -1 none.
    int selectedRow(const QString& list);
    int currentRow(const QString& list);

    // --- What a person does -----------------------------------------------------------------
    void click(const QString& button);
    void trigger(const QString& action);
    void clickRow(const QString& list, int row, bool twice = false);
    // The button pressed on row `from`, moved over the rows to `to` and released there.
    void dragRows(const QString& list, int from, int to);
    void pressKey(const QString& control, int key);
    void type(const QString& edit, const QString& text);
    void focus(QWidget& control);
    void type(QLineEdit& edit, const QString& text);
    // The edit emptied, then `text` pasted into it from the clipboard.
    void paste(const QString& edit, const QString& text);
    void choose(const QString& box, int index);
    void typeIntoBox(const QString& box, const QString& text);
    void setDate(const QString& picker, QDate date);
    void typeDate(const QString& picker, QDate date);
    void setTick(const QString& box, bool ticked);
    QString text(const QString& edit);
    QDate date(const QString& picker);

    // A question ("Kontynuować?") this step must ask, and the answer to give it.
    void expectQuestion(const QString& question, bool yes);
    // The answer to a question the step may ask (a warning the model does not foretell);
    // true when the step asked one.
    void answerIfAsked(bool yes);
    bool askedThisStep(qsizetype questionsBefore) const { return questionsAsked().size() > questionsBefore; }
    // The questions the window asked since the session started.
    QStringList questionsAsked() const;
    // The bytes a data file written from memory now must hold, from the store's tables.
    QByteArray memoryImage(const QString& file);

    // Closes the window and starts the program again in the same folder.
    void restart();
    bool closed() const { return Closed; }
    void markClosed() { Closed = true; }

    // The working folder's files (relative path -> bytes), archives' folders included.
    QMap<QString, QByteArray> folderFiles() const;

private:
    void open();
    void reveal(QWidget& control);

    std::unique_ptr<WindowFixture> Fixture;
    Model M;
    StepExpectations Expect;
    bool Closed = false;
};

} // namespace seq
