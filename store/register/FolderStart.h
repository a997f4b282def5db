#pragma once

class Store;

// The data files of the working folder brought into memory, as the program's start and
// "Wczytaj" read them: what memory held goes with its change flags, then the register, the
// registry of years, the working year the registry marks active (its file read once) and the
// catalogue; the next year follows the registry's last. A flag is up afterwards only for a
// file the load found must be written (a registry made anew, an order that was missing).
void LoadDataFiles(Store& store);

// The data layer's start in the working folder, as the program makes it before it shows its
// window: the start-up values and the settings files, then LoadDataFiles.
void StartInFolder(Store& store);
