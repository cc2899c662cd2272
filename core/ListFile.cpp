// Writing a list of a list scheme to its file on the card.
#include "core/ListFile.h"

#include <cstdio>

#include <unistd.h>

#include "catalogue/EntryList.h"
#include "core/ReplacementFile.h"

namespace {

bool writeText(const std::string& path, const std::string& text)
{
    ReplacementFile file(path);
    if (!file.isOpen())
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size();
    if (!written || !file.finish(0644, true, false) || !file.commit())
        return false;
    // The rename reaches the device before anything that relies on it: the next write
    // removes the synced new file this one was.
    sync();
    return true;
}

}  // namespace

bool writeEntryList(const EntryList& list)
{
    const std::string path = list.filePath();
    std::printf("Writing list %s...", path.c_str());
    const bool written = writeText(path, list.fileText());
    std::puts(written ? "ok." : "failed.");
    return written;
}
