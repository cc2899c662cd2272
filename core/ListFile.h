// Writing a list of a list scheme to its file on the card.
#ifndef VAXIL_CORE_LISTFILE_H
#define VAXIL_CORE_LISTFILE_H

class EntryList;

// Writes the list as its file + ".new", synced, renamed over the file and synced again,
// with the progress lines; false when the card would not take it (the file is then as
// it was). A power cut at any point leaves the old list or the new one, whole.
bool writeEntryList(const EntryList& list);

#endif
