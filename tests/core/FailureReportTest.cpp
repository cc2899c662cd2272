// The failure report: reading the error output, deciding, and answering the notice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ColorMap.h"
#include "core/FailureReport.h"
#include "support/ScreenFixture.h"
#include "support/TempDirectory.h"
#include "ui/Input.h"

namespace {

// Checks a failure report in three stages: reading the error output back from a file, choosing a
// kind of report from the program's arguments and that output, and showing a notice until a button
// answers it. The first two run through tables of inputs and expected results. The notice is
// driven by presses queued beforehand in SDL's global event queue, so each case has to leave that
// queue and inputState empty for the next one.
TEST(FailureReport, WholeFileDropsTheRestOfEachReadAfterAZeroByte)
{
    struct Case { std::string name; std::string bytes; std::string text; };
    const std::string block(999, 'a');
    // The lengths fit reads of 999 bytes. In the third case "abc", the zero and 995 x fill one
    // read, so the x are dropped, while "def" starts the next read and is kept, giving "abcdef".
    const Case cases[] = {
        {"plain", "line one\nline two\n", "line one\nline two\n"},
        {"several reads", block + block + "tail", block + block + "tail"},
        {"zero in first read", "abc" + std::string(1, '\0') + std::string(995, 'x') + "def",
         "abcdef"},
        {"zero ends the read", std::string(998, 'b') + '\0' + "next", std::string(998, 'b') + "next"},
        {"zero in second read", block + "gh" + '\0' + "ignored", block + "gh"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        TempDirectory dir;
        writeFile(dir.file("stderr.txt"), c.bytes);
        EXPECT_EQ(readWholeFile(dir.file("stderr.txt")), c.text) << c.name;
    }
    EXPECT_EQ(readWholeFile("/nonexistent/stderr.txt"), "");
}

// The first argument counts by its leading number: " 3" and "3abc" give ErrorExit, while "word"
// gives NoReport just as "0" does, even with output. Output decides the kind when there is no
// argument at all.
TEST(FailureReport, Decision)
{
    struct Case { std::vector<std::string> arguments; std::string output; ReportKind kind; };
    const Case cases[] = {
        {{}, "", NoReport},
        {{}, "warning\n", OutputWithoutError},
        {{"0"}, "warning\n", NoReport},
        {{"1"}, "", ErrorExit},
        {{"255"}, "trace\n", ErrorExit},
        {{"-1"}, "", ErrorExit},
        {{" 3"}, "", ErrorExit},
        {{"3abc"}, "", ErrorExit},
        {{"word"}, "trace\n", NoReport},
        {{""}, "trace\n", NoReport},
        {{"0", "7"}, "", NoReport},
    };
    for (const Case& c : cases) {
        // argv needs writable characters, so the case's words are copied; the copy must not change
        // size while argv points into it.
        std::vector<std::string> words = c.arguments;
        std::vector<char*> argv = {const_cast<char*>("vaxil")};
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        const int argc = static_cast<int>(argv.size()) - 1;
        EXPECT_EQ(decideReport(argc, argv.data(), c.output), c.kind)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]) << " / " << c.output;
    }
}

class FailureNotice : public ScreenFixture {};

// Peeking leaves the events in the queue. The count stops at 16, well above the five presses of
// the longest case.
int waitingButtonEvents()
{
    SDL_Event events[16];
    return SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_JOYBUTTONDOWNMASK | SDL_JOYBUTTONUPMASK);
}

// The events are queued before the report starts. Its wait takes them one at a
// time; the text view, when it opens, drains the queue at its first frame. So
// the events left over show where the report stopped, and nothing may stay held.
TEST_F(FailureNotice, AnswersAndForgetsEveryButton)
{
    struct Case {
        const char* name;
        ReportKind kind;
        std::string output;
        std::vector<int> downs;
        int eventsLeft;
    };
    // In the first case three presses are passed over, A dismisses and B stays queued, so 1 is
    // left. Once SELECT opens the text view, its drain takes the second press too, so 0 is left.
    const Case cases[] = {
        {"directions and volume wait, A dismisses", ErrorExit, "trace",
         {Joy::Up, Joy::VolumeUp, Joy::Click, Joy::A, Joy::B}, 1},
        {"B dismisses", ErrorExit, "trace", {Joy::B, Joy::A}, 1},
        {"START dismisses", OutputWithoutError, "trace", {Joy::Start, Joy::A}, 1},
        {"SELECT opens the output, A closes it", ErrorExit, "trace", {Joy::Select, Joy::A}, 0},
        {"SELECT opens the output, B closes it", OutputWithoutError, "trace",
         {Joy::Select, Joy::B}, 0},
        {"SELECT without output only dismisses", ErrorExit, "", {Joy::Select, Joy::A}, 1},
    };
    const ColorMap colors;
    for (const Case& c : cases) {
        for (int button : c.downs)
            pushButtonDown(button);
        presentFailureReport(font, colors, c.kind, c.output);
        EXPECT_EQ(waitingButtonEvents(), c.eventsLeft) << c.name;
        EXPECT_EQ(pressedButtons(), 0u) << c.name;
        EXPECT_EQ(inputState.held & AnyButton, 0u) << c.name;
        SDL_Event event;
        // A press left in the queue would answer the next case's notice before that case's own
        // buttons.
        while (SDL_PollEvent(&event)) {
        }
        inputState.held = 0;
        inputState.acknowledged = 0;
    }
}

}
