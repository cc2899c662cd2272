// The power-cut model on small logs: what a cut may and may not leave.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/fixtures/CrashStates.h"

namespace {

const DiskState oldFile = {{"/d/f", DiskFile{"old", 0755, false, 1}}};

std::string log(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += "7     " + call + "\n";
    return text;
}

const std::string created = R"(openat(AT_FDCWD</d>, "/d/f.new", O_WRONLY|O_CREAT|O_EXCL, 0600) = 3</d/f.new>)";
const std::string written = R"(write(3</d/f.new>, "new\n", 4) = 4)";
const std::string synced = "fsync(3</d/f.new>) = 0";
const std::string madeExecutable = "fchmod(3</d/f.new>, 0755) = 0";
const std::string renamed = R"(rename("/d/f.new", "/d/f") = 0)";

bool anyState(const CrashStates& states, const std::function<bool(const DiskState&)>& holds)
{
    for (const DiskState& state : states.distinct)
        if (holds(state))
            return true;
    return false;
}

bool fileIs(const DiskState& state, const std::string& path, const std::string& content, mode_t mode)
{
    return state.count(path) && state.at(path).content == content && state.at(path).mode == mode;
}

struct Case {
    const char* name;
    std::vector<std::string> calls;
    bool canLoseTheMode;  // a state holds the renamed file whole but without its mode
};

class CrashModel : public ::testing::TestWithParam<Case> {};

}  // namespace

// The mode is durable only when it was set before the fsync.
TEST_P(CrashModel, TheRenamedFileKeepsItsModeOnlyWhenSetBeforeTheSync)
{
    const CrashStates states = crashStates(log(GetParam().calls), oldFile, {"/d"});
    EXPECT_EQ(states.operations, static_cast<int>(GetParam().calls.size()));
    EXPECT_EQ(anyState(states, [](const DiskState& s) { return fileIs(s, "/d/f", "new\n", 0600); }),
              GetParam().canLoseTheMode);
    // Whatever the order, the old file or the whole new one is at the name, never a part.
    EXPECT_FALSE(anyState(states, [](const DiskState& s) {
        return !s.count("/d/f") || (!fileIs(s, "/d/f", "old", 0755) && s.at("/d/f").content != "new\n");
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CrashModel,
    ::testing::Values(Case{"ModeBeforeSync", {created, written, madeExecutable, synced, renamed}, false},
                      Case{"ModeAfterSync", {created, written, synced, madeExecutable, renamed}, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Data not synced is cut at write or 512-byte boundaries, down to nothing; the create alone
// can reach the device.
TEST(CrashStates, UnsyncedDataIsAPrefixAtAWriteOrBlockBoundary)
{
    const std::string block(1100, 'x');
    const CrashStates states = crashStates(
        log({created, R"(write(3</d/f.new>, ")" + block + R"(", 1100) = 1100)"}), oldFile, {"/d"});
    std::vector<std::size_t> lengths;
    for (const DiskState& state : states.distinct)
        if (state.count("/d/f.new"))
            lengths.push_back(state.at("/d/f.new").content.size());
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths, (std::vector<std::size_t>{0, 512, 1024, 1100}));
}

// Two directory changes after the last sync are kept or lost each on its own: a second name
// given to the old file can be lost while the rename over the first is kept. A sync between
// them keeps the second name whenever the rename is kept.
TEST(CrashStates, ASyncOrdersTwoDirectoryChanges)
{
    const std::string linked = R"(link("/d/f", "/d/f_classic") = 0)";
    auto renamedWithoutClassic = [](const DiskState& s) {
        return s.count("/d/f") && s.at("/d/f").content == "new\n" && !s.count("/d/f_classic");
    };
    const std::vector<std::string> prepared = {created, written, madeExecutable, synced};
    std::vector<std::string> unordered = prepared, ordered = prepared;
    unordered.insert(unordered.end(), {linked, renamed});
    ordered.insert(ordered.end(), {linked, "sync() = 0", renamed});
    EXPECT_TRUE(anyState(crashStates(log(unordered), oldFile, {"/d"}), renamedWithoutClassic));
    EXPECT_FALSE(anyState(crashStates(log(ordered), oldFile, {"/d"}), renamedWithoutClassic));
}
