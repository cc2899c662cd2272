// Captures what the process writes to standard output (fd 1), stdio included.
#ifndef VAXIL_TESTS_CAPTURESTDOUT_H
#define VAXIL_TESTS_CAPTURESTDOUT_H

#include <string>

class CaptureStdout {
public:
    CaptureStdout();
    // Restores standard output if stop() was not called.
    ~CaptureStdout();

    // Sends fd 1 to a temporary file until stop(); stdio is flushed first.
    void start();
    // Flushes stdio, restores fd 1 and returns everything written since start().
    std::string stop();

private:
    CaptureStdout(const CaptureStdout&) = delete;
    CaptureStdout& operator=(const CaptureStdout&) = delete;

    int savedStdout;
    int captureFile;
};

#endif
