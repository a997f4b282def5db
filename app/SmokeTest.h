#pragma once

class QWidget;

// --smoke-test: the program starts as always and ends by itself once its window has been
// painted, so an installed program can be checked without a person.
class SmokeTest final {
public:
    // Starts the clock: a window not painted within a minute ends the program with failure,
    // whatever holds it up. (Its messages wait for nobody: see UnattendedServices.)
    SmokeTest();

    // Closes the window through its own close path once it has been painted, so the program
    // ends as after the librarian's "Zakończ"; a window that does not close (its question
    // answered "Nie") ends the program with failure, saying why.
    void closeOnceShown(QWidget& window);
};
