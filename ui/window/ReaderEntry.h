#pragma once

// What "Czytelnik" is typing into its reader fields, and so what the store's CurrentReader
// holds. The reader tab holds it; the other parts of the window ask the desk
// (SharedDesk::readerEntry).
enum class ReaderEntry {
    // Nothing is being typed: CurrentReader holds the chosen reader's record, with the contact
    // details stored for that reader since it was chosen (blank with no reader chosen).
    None,
    // A new reader ("&Nowy czytelnik"), no reader chosen: CurrentReader holds the contact
    // details given for the new reader; "&Dodaj czytelnika" stores them with the edits.
    NewReader,
    // A correction of the chosen reader ("&Popraw dane", or a reader chosen while a new
    // reader was being typed): CurrentReader holds that reader's record as in None.
    Correction,
};
