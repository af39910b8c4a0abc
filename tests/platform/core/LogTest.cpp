// The game's log: levels and where each goes, lines made safe for a terminal (control bytes,
// broken UTF-8, a 10 MB line), and a line that keeps coming counted instead of repeated.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace iv::test {

namespace {
// The tests here log through the free functions of a logging state shared by the whole program and
// look at what reached the console, the file or the repeat counts. Console stands in for the
// console while a test runs: it resets the repeat counts, collects each line the sink is given,
// and on leaving puts sink, verbosity, file and counts back, so that one test's settings do not
// reach the next. The cleaning of lines is tested without it, as a plain call from text to text.
struct Console {
    std::vector<std::pair<LogLevel, std::string>> lines;
    Console() {
        logging::ResetRepeats();
        // The sink holds this object's address, so a Console must stay where it was built.
        logging::SetConsoleSink([this](LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    }
    ~Console() {
        // The sink goes first, because it writes into a vector that is about to be destroyed.
        logging::SetConsoleSink(nullptr);
        logging::SetVerbose(false);
        // A failed ASSERT leaves a test before its own CloseFile, so the file is closed here as
        // well.
        logging::CloseFile();
        logging::ResetRepeats();
    }
};

// A file that cannot be opened reads as empty text, so the comparison fails instead of the read.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(Log, TheConsoleGetsWarningsAndErrorsOrEverythingWhenVerboseAndTheFileGetsEverything) {
    Console console;
    TempDir dir;
    std::string error;
    ASSERT_TRUE(logging::OpenFile(dir.File("ironvale.log"), error)) << error;
    LogDebug("a debug line");
    LogInfo("ads: InitAds first");
    LogWarn("no sound device; playing silent");
    LogError("cannot read x.csv");
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0], std::make_pair(LogLevel::Warn, std::string("no sound device; playing silent")));
    EXPECT_EQ(console.lines[1].first, LogLevel::Error);
    logging::SetVerbose(true);
    LogInfo("game pad connected: pad");
    // Two lines before, one more now: turning verbose on does not bring back the debug and info
    // lines held back earlier.
    EXPECT_EQ(console.lines.size(), 3u) << "--verbose";
    // Closed before it is read, so that nothing is still waiting in a buffer.
    logging::CloseFile();
    EXPECT_EQ(Read(dir.File("ironvale.log")),
              "debug: a debug line\ninfo: ads: InitAds first\nwarn: no sound device; playing silent\n"
              "error: cannot read x.csv\ninfo: game pad connected: pad\n");

    // The next run keeps this one's log beside its own.
    ASSERT_TRUE(logging::OpenFile(dir.File("ironvale.log"), error));
    LogInfo("second run");
    logging::CloseFile();
    EXPECT_EQ(Read(dir.File("ironvale.log")), "info: second run\n");
    EXPECT_NE(Read(dir.File("ironvale.log.old")).find("InitAds first"), std::string::npos);
}

TEST(Log, LinesAreMadeSafeForATerminal) {
    struct Case {
        // A std::string, not a char pointer, so that a zero byte can sit inside: the last case
        // gives its length, 8, or the text would end at "nul".
        std::string given;
        std::string written;
    };
    // The C1 case is split in two literals because a hex escape takes every hex digit after it,
    // and "31" would join the 9b.
    for (const Case& c : {
             Case{"plain text", "plain text"},
             Case{"bell\a and \x1b[2Jclear", "bell\\x07 and \\x1b[2Jclear"},
             Case{"two\nlines\r", "two\\x0alines\\x0d"},
             Case{"caf\xc3\xa9 \xe2\x86\x92 ok", "caf\xc3\xa9 \xe2\x86\x92 ok"},  // UTF-8 stays
             Case{"C1 \xc2\x9b"
                  "31m",
                  "C1 \\xc2\\x9b31m"},                                // a C1 CSI does not
             Case{"broken \xc3 and \xff", "broken \\xc3 and \\xff"},  // nor broken bytes
             Case{std::string("nul\0byte", 8), "nul\\x00byte"},
         }) {
        EXPECT_EQ(logging::Sanitise(c.given), c.written);
    }
    const std::string huge(10 * 1024 * 1024, 'x');
    const std::string cut = logging::Sanitise("line: " + huge);
    // The 40 spare bytes hold the note about the cut, which takes 26 with an eight-digit count.
    EXPECT_LT(cut.size(), logging::kMaxLineBytes + 40);
    // The 6 is the length of "line: ", so the count covers the whole text given, less the part
    // kept.
    EXPECT_NE(cut.find(" ... (" + std::to_string(huge.size() + 6 - logging::kMaxLineBytes) + " more bytes)"),
              std::string::npos)
        << cut.substr(cut.size() - 40);
}

TEST(Log, ALineThatKeepsComingIsShownThreeTimesThenCounted) {
    Console console;
    for (int i = 0; i < 756; ++i) {
        LogWarn("no sprite sheet tanks.txt");
        // Comes 8 times among the 756, so a repeat is known by its text and not by following
        // itself directly.
        if (i % 100 == 0) LogWarn("another line");
    }
    // 756 falls between the notes at 100 and 1000, so without this call the final count would go
    // untold.
    logging::FlushRepeats();
    std::vector<std::string> seen;
    for (auto& [level, line] : console.lines)
        if (line.find("no sprite sheet") != std::string::npos) seen.push_back(line);
    ASSERT_EQ(seen.size(), 3u + 2u + 1u) << "three, the notes at 10 and 100, the count at the end";
    EXPECT_EQ(seen[0], "no sprite sheet tanks.txt");
    EXPECT_EQ(seen[3], "this line has come 10 times: no sprite sheet tanks.txt");
    EXPECT_EQ(seen[4], "this line has come 100 times: no sprite sheet tanks.txt");
    EXPECT_EQ(seen[5], "this line has come 756 times: no sprite sheet tanks.txt");
    EXPECT_LT(console.lines.size(), 15u);
    logging::FlushRepeats();
    EXPECT_LT(console.lines.size(), 15u) << "a count is written once";
}

}  // namespace iv::test
