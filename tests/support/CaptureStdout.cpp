// Captures what the process writes to standard output (fd 1), stdio included.
#include "support/CaptureStdout.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include <unistd.h>

namespace {

void flushAll()
{
    // cout goes first, since it may pass its text on to stdio's buffer, which the second flush
    // empties.
    std::cout.flush();
    std::fflush(stdout);
}

std::string readFrom(int descriptor)
{
    std::string text;
    char block[4096];
    // The duplicated descriptor shares its file offset, which stands at the end after the writes.
    lseek(descriptor, 0, SEEK_SET);
    ssize_t count;
    while ((count = read(descriptor, block, sizeof block)) > 0)
        text.append(block, static_cast<size_t>(count));
    return text;
}

}

CaptureStdout::CaptureStdout() : savedStdout(-1), captureFile(-1) {}

CaptureStdout::~CaptureStdout()
{
    if (savedStdout != -1)
        stop();
}

void CaptureStdout::start()
{
    if (savedStdout != -1)
        throw std::logic_error("CaptureStdout::start while already capturing");
    char name[] = "/tmp/vaxil-stdout-XXXXXX";
    captureFile = mkstemp(name);
    if (captureFile == -1)
        throw std::runtime_error("CaptureStdout: cannot create a temporary file");
    // The file has no name from here on; its storage lasts until the last descriptor on it is
    // closed.
    unlink(name);
    // Text buffered before the capture must reach the old output, or it would turn up in the
    // captured text.
    flushAll();
    savedStdout = dup(STDOUT_FILENO);
    dup2(captureFile, STDOUT_FILENO);
}

std::string CaptureStdout::stop()
{
    if (savedStdout == -1)
        return std::string();
    flushAll();
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    savedStdout = -1;
    const std::string text = readFrom(captureFile);
    close(captureFile);
    captureFile = -1;
    return text;
}
