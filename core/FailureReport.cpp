// The report about a failed previous program, shown once after a restart.
#include "core/FailureReport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/SchemeCatalogue.h"
#include "config/RegularFile.h"
#include "core/Paths.h"
#include "core/Shell.h"
#include "ui/Input.h"
#include "ui/MessagePopup.h"

namespace {

// Tells the user, after a restart, that the program started before failed or wrote to stderr.
// Shell::showFailureReport reads the capture file, lets decideReport pick the kind from the
// arguments and that text, and leaves at once on NoReport. Otherwise presentFailureReport shows
// the notice, waits for an answer and may open the text. The capture must still exist at that
// point, so runShell releases the captures only after this report.
const char errorWithOutputNotice[] =
    "The script or application you started\nsignaled an error condition.\n\n"
    "The application's diagnostics output\nis available.\n\n"
    "Press SELECT to view this output.\n\nPress any other button to ignore.";
const char errorWithoutOutputNotice[] =
    "The script or application you started\nsignaled an error condition.\n\n"
    "Unfortunately, it did not produce\nany output while failing.\n\n"
    "Press any button to continue.";
const char outputWithoutErrorNotice[] =
    "The script or application you started\ndid not signal an error, but it DID\n"
    "produce error output.\n\nPress SELECT to view this output.\n\n"
    "Press any other button to ignore.";
const char textViewHeading[] =
    "stderr is displayed below.\n\nPress any button to return to Vaxil.\n\n-----\n\n";

// True when the user asked for the output with SELECT; false when dismissed.
bool waitForReportAnswer()
{
    for (;;) {
        const Uint32 pressed = waitButtons(AnyButton);
        if (pressed & Select)
            return true;
        // A button outside both groups answers nothing, so the loop waits again. SELECT is tested
        // first and wins when it is pressed together with a dismissing button.
        if (pressed & ReportDismissButtons)
            return false;
    }
}

}

std::string readWholeFile(const std::string& path)
{
    std::string text;
    std::FILE* file = openRegularFile(path);
    if (!file)
        return text;
    char block[999];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
        // A zero byte ends only its own block: with one at offset 10 of the first read, 10 bytes
        // are kept, 989 dropped, and the next block is appended after them.
        const void* zero = std::memchr(block, '\0', count);
        text.append(block, zero ? static_cast<const char*>(zero) - block : count);
    }
    std::fclose(file);
    return text;
}

std::string readStderrFile()
{
    return readWholeFile(stderrCapturePath);
}

ReportKind decideReport(int argc, char** argv, const std::string& errorOutput)
{
    // Without an argument there is no exit status to judge by, so the captured text alone decides.
    if (argc < 2)
        return errorOutput.empty() ? NoReport : OutputWithoutError;
    // With "1" this is ErrorExit; with "0", or text that does not start with a number, it is
    // NoReport even when stderr holds output.
    return std::strtol(argv[1], 0, 10) != 0 ? ErrorExit : NoReport;
}

std::string reportNotice(ReportKind kind, bool viewable)
{
    if (kind == OutputWithoutError)
        return outputWithoutErrorNotice;
    return viewable ? errorWithOutputNotice : errorWithoutOutputNotice;
}

void presentFailureReport(TTF_Font* font, const ColorMap& colors, ReportKind kind,
                          const std::string& errorOutput)
{
    const bool viewable = !errorOutput.empty();
    showMessagePopup(font, colors, reportNotice(kind, viewable));
    const bool viewRequested = waitForReportAnswer();
    inputState.held &= KeepNoButtons;
    // With no output to offer, SELECT counts as any other button and only closes the notice.
    if (viewRequested && viewable) {
        showTextView(textViewHeading + errorOutput);
        // The view leaves its closing button pressed; it must not act on the next screen.
        inputState.held &= KeepNoButtons;
    }
}

void Shell::showFailureReport(int argc, char** argv)
{
    const std::string errorOutput = readStderrFile();
    const ReportKind kind = decideReport(argc, argv, errorOutput);
    if (kind == NoReport)
        return;
    TTF_Font* font = catalogue->getPopupFont();
    const ColorMap& colors = catalogue->getDefaultColors();
    presentFailureReport(font, colors, kind, errorOutput);
}
