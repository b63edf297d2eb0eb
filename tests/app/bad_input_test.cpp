/*
 * Runs the pounce program with bad scripts, options, files and stores, and checks its exit code
 * together with the text it reports. Code 2 stands for input that is refused, and 1 for a run that
 * went ahead but had an action or a write fail. A damaged settings store is neither: it is moved
 * aside and the run ends with 0. Most tests write a script to one folder and point the game's data
 * at another, so that what the game keeps can be examined apart from what it is given.
 */
#include "engine/app/input_script.h"
#include "support/run_pounce.h"

#include "engine/platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

// The test framework builds a new fixture for each test, so no store or script is carried from one
// test to the next. Input files go in scratch and the game's own files in data.
struct BadInput : ::testing::Test {
  TempFolder scratch;
  TempFolder data;
};

TEST_F(BadInput, ABadScriptLineNamesTheFileAndLineAndExitsWithTwo) {
  struct Case {
    std::string line, expected;
    int at = 2;
  };
  // The last case gives its length, 10, because a string built from a bare literal would end at
  // the NUL and lose "mp" and the escape character.
  for (const Case& c :
       {Case{"0.1 jump 1 2", "expected one of press"}, Case{"x call GameManager.Next", "a time"},
        Case{"0.1 tap 2 0.5", "two fractions"}, Case{"0.1 call Next", "Type.Method"},
        Case{"0.1 call GameManager.PlaySound a b", "at most one argument"},
        Case{"0.1 press \"/UI/unclosed", "a closing quote"},
        Case{"0.5 quit\n0.2 quit", "times never go back", 3},
        // A NUL or a control character is shown escaped; the report does not stop at it.
        Case{std::string("0.1 ju\0mp\x1b", 10), "found \"ju\\x00mp\\x1b\""}}) {
    const std::string file = writeFile(scratch, "bad.txt", "# a comment\n" + c.line + "\n");
    const PounceRun run =
        runPounce({"play", "--headless", "--data-dir", data.path().string(), "--input", file},
                  scratch, false);
    EXPECT_EQ(run.exitCode, 2) << c.line;
    EXPECT_NE(run.err.find(file + ":" + std::to_string(c.at) + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
}

TEST_F(BadInput, ABadCommandLineExitsWithTwo) {
  // Headless with offscreen has no bad value in it: the pair itself is refused.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"play", "--headless", "--until", "soon"},
        std::vector<std::string>{"play", "--headless", "--frames", "-3"},
        std::vector<std::string>{"play", "--headless", "--offscreen"},
        std::vector<std::string>{"play", "--headless", "--clock", "yesterday"},
        std::vector<std::string>{"play", "--safe-area", "1,2,3"},
        std::vector<std::string>{"play", "--offscreen", "--msaa", "3"},
        std::vector<std::string>{"fly"}}) {
    const PounceRun run = runPounce(args, scratch, false);
    EXPECT_EQ(run.exitCode, 2) << args.back();
    EXPECT_FALSE(run.err.empty()) << args.back();
  }
}

// Numbers beyond their type, past the ten-minute cap, not finite, or empty are refused by name
// before anything runs, instead of being clamped or wrapped.
TEST_F(BadInput, NumbersOnTheCommandLineAreInRangeOrRefused) {
  struct Case {
    std::string option, value, expected;
  };
  // Several values sit just past a limit: 36001 is one frame over the cap, and
  // 18446744073709551616 is 2 to the 64th, one more than 64 unsigned bits hold. The 20 nines do
  // not fit in 64 bits at all, "010x" starts as a number but does not end as one, and 1e39 is
  // finite as a double but too large for a float.
  for (const Case& c :
       {Case{"--frames", "36001", "from 1 to 36000"},
        Case{"--frames", "99999999999999999999", "from 1 to 36000"},
        Case{"--frames", "010x", "from 1 to 36000"}, Case{"--frames", "", "from 1 to 36000"},
        Case{"--seed", "18446744073709551616", "from 0 to 18446744073709551615"},
        Case{"--seed", "-1", "from 0 to 18446744073709551615"},
        Case{"--clock", "", "an empty text"}, Case{"--safe-area", "0,0,nan,100", "four numbers"},
        Case{"--safe-area", "inf,0,10,100", "four numbers"},
        Case{"--safe-area", "0,0,1e39,100", "four numbers"}}) {
    const PounceRun run =
        runPounce({"play", "--headless", "--data-dir", data.path().string(), c.option, c.value},
                  scratch, false);
    EXPECT_EQ(run.exitCode, 2) << c.option << " " << c.value;
    // The message has to name the option itself, so that a refusal for some other reason does not
    // pass.
    EXPECT_NE(run.err.find(c.option + " expects"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
}

TEST_F(BadInput, AnInputScriptThatIsNotARegularFileOrIsTooLargeIsRefused) {
  const std::filesystem::path pipe = scratch.path() / "pipe";
  // Nothing writes to this pipe, so a plain blocking open for reading would wait forever, and
  // /dev/zero would never come to an end. Both have to be recognised by their kind before they are
  // read.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // One byte over the limit, and all of it a single comment, so that the size is the only thing to
  // refuse.
  const std::string large =
      writeFile(scratch, "large.txt", std::string(MaxInputScriptBytes + 1, '#'));
  struct Case {
    std::string file, expected;
  };
  for (const Case& c : {Case{"/dev/zero", "something that is not a file"},
                        Case{pipe.string(), "something that is not a file"},
                        Case{large, "at most 16777216 bytes"}}) {
    const PounceRun run =
        runPounce({"play", "--headless", "--data-dir", data.path().string(), "--input", c.file},
                  scratch, false);
    EXPECT_EQ(run.exitCode, 2) << c.file;
    EXPECT_NE(run.err.find(c.file + ": expected "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
}

TEST_F(BadInput, ACallThatCannotBeMadeIsLoggedAndTheRunGoesOn) {
  // Three calls fail in different ways (no such node, no such method, an argument of the wrong
  // type), and a good one follows to show that the script was not abandoned.
  const std::string file =
      writeFile(scratch, "calls.txt",
                "0.1 call /Nowhere Next\n0.2 call GameManager.Fly\n"
                "0.3 call GameManager.PlaySound 3\n0.4 call GameManager.GameStart\n0.5 quit\n");
  const PounceRun run = runPounce(
      {"play", "--headless", "--data-dir", data.path().string(), "--input", file}, scratch);
  EXPECT_EQ(run.exitCode, 1) << "a script whose actions failed ends with 1";
  std::vector<std::string> errors;
  for (const auto& e : run.of("log")) {
    if (e["level"] == "error") errors.push_back(e["text"]);
  }
  // An assertion that stops the test, since the lines below index the three entries.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("calls.txt:1"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("GameStart"), std::string::npos)
      << "lists the methods there are: " << errors[1];
  EXPECT_NE(errors[2].find("takes a text"), std::string::npos) << errors[2];
  EXPECT_EQ(run.of("analytics").size(), 1u) << "the good call after them still ran";
}

TEST_F(BadInput, AReportQuotesTextWithNulsAndControlCharactersEscaped) {
  const std::string file = writeFile(
      scratch, "odd.json",
      R"({ "nodes": [ { "name": "A", "ta\u0000g": 1, "components": [ { "type": "Ca\nt" } ] } ] })");
  const PounceRun run = runPounce({"check", file}, scratch, false);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find(R"(found "ta\x00g")"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(R"(found text "Ca\nt")"), std::string::npos) << run.out;
  std::istringstream lines(run.out);
  int problems = 0;
  // The document is a single line, so each report starts with the file name and ":1:". The
  // comparison with 0 accepts that prefix only at the start of a line, and each match adds 1.
  for (std::string line; std::getline(lines, line);) problems += line.rfind(file + ":1:", 0) == 0;
  EXPECT_EQ(problems, 2) << "one line per problem: " << run.out;
}

// A write that fails is reported once and the exit code says so: the events file on a full
// disk, and settings the last commit at quit could not write (another program holds the lock).
TEST_F(BadInput, WritesThatFailAreReportedAndTheExitCodeSaysSo) {
  const std::string script =
      writeFile(scratch, "start.txt", "0.1 call GameManager.GameStart\n0.2 quit\n");
  // /dev/full can be opened but fails each write for lack of space, so the fault appears only once
  // the run is under way and the code is 1.
  const PounceRun full = runPounce({"play", "--headless", "--data-dir", data.path().string(),
                                    "--input", script, "--events", "/dev/full"},
                                   scratch, false);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("events file /dev/full could not be written (No space left on device)"),
            std::string::npos)
      << full.err;

  const std::filesystem::path pipe = scratch.path() / "events.pipe";
  // Opening a pipe for writing normally waits for a reader, and none ever comes here. This output
  // is refused before the run, hence 2 and not 1.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const PounceRun unread = runPounce({"play", "--headless", "--data-dir", data.path().string(),
                                      "--input", script, "--events", pipe.string()},
                                     scratch, false);
  EXPECT_EQ(unread.exitCode, 2) << "refused at once, not a hang";
  EXPECT_NE(unread.err.find("a pipe that nothing reads"), std::string::npos) << unread.err;

  const std::filesystem::path file = data.path() / "settings.db";
  // Opened and let go again, so that there is a store to lock and the test's only hold on it is
  // the connection below.
  ASSERT_TRUE(SettingsStore::open(file));
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
  // statement, and the game could still commit.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const PounceRun locked = runPounce(
      {"play", "--headless", "--data-dir", data.path().string(), "--input", script, "--level", "2"},
      scratch, false);
  // Given up only after the run has ended, so the lock covers the commit at quit.
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(locked.exitCode, 1);
  EXPECT_NE(locked.err.find("changed keys could not be written at quit; they are lost"),
            std::string::npos)
      << locked.err;
}

TEST_F(BadInput, ACorruptSettingsFileIsMovedAsideAndTheGameStartsFromDefaults) {
  // 4096 times the letter Z: the file lacks the header that an SQLite database starts with, so it
  // cannot be opened as one.
  writeFile(data, "settings.db", std::string(4096, '\x5a'));
  const std::string file =
      writeFile(scratch, "start.txt", "0.1 call GameManager.GameStart\n0.2 quit\n");
  const PounceRun run = runPounce(
      {"play", "--headless", "--data-dir", data.path().string(), "--input", file}, scratch);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The damaged bytes are kept under a new name, not deleted.
  EXPECT_TRUE(std::filesystem::exists(data.path() / "settings.db.corrupt-1"));
  EXPECT_EQ(run.of("analytics")[0]["level"], "1");
}

// Gives an empty string for a file that cannot be opened as well as for an empty one, so callers
// that need the file to exist must check for that.
std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Outputs are opened for writing (made anew): one that is a file the run keeps or reads is
// refused before anything is opened, however its path is spelt.
TEST_F(BadInput, AnOutputThatIsAFileTheGameKeepsIsRefusedAndTheFileStaysWhole) {
  const std::string dir = data.path().string();
  const std::string script = writeFile(scratch, "quit.txt", "0.1 quit\n");
  // A normal run first, so that the store exists with real content to compare against later.
  ASSERT_EQ(runPounce({"play", "--headless", "--data-dir", dir, "--level", "4", "--input", script},
                      scratch, false)
                .exitCode,
            0);
  writeFile(data, "analytics.jsonl", "{}\n");
  const std::filesystem::path store = data.path() / "settings.db";
  const std::string kept = fileBytes(store);
  // Without this, a store that was never made would read as empty and still match itself in every
  // case below.
  ASSERT_FALSE(kept.empty());
  const std::filesystem::path link = scratch.path() / "link.jsonl";
  std::filesystem::create_symlink(store, link);
  const std::filesystem::path dangling = scratch.path() / "dangling.jsonl";
  // The journal does not exist, so the link leads nowhere yet. Opening it for writing would create
  // the journal beside the store, so the check must also cover names that have no file.
  std::filesystem::create_symlink(store.string() + "-journal", dangling);
  const std::filesystem::path hard = scratch.path() / "hard.jsonl";
  // A hard link is a second name for the same file, with no path leading back to the store; only
  // the identity of the file gives it away.
  std::filesystem::create_hard_link(store, hard);
  const std::string shot = (scratch.path() / "shot.png").string();
  const struct {
    std::vector<std::string> output;
    std::string why;
  } cases[] = {
      {{"--events", store.string()}, "is the settings store"},
      {{"--events", dir + "/./../" + data.path().filename().string() + "/settings.db"},
       "is the settings store"},
      {{"--events", link.string()}, "is the settings store"},
      {{"--events", hard.string()}, "is the settings store"},
      {{"--events", dangling.string()}, "is the settings store's journal"},
      {{"--events", dir + "/settings.db-wal"}, "is the settings store's log"},
      {{"--events", dir + "/analytics.jsonl"}, "is the analytics file"},
      {{"--events", script}, "is the input script"},
      {{"--offscreen", "--screenshot", store.string()}, "is the settings store"},
      {{"--offscreen", "--events", shot, "--screenshot", shot}, "is the file of --events"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"play", "--headless", "--data-dir", dir, "--input", script};
    // Headless and offscreen together are refused with the same code 2, so offscreen takes the
    // place of headless. The insert below then skips that first word, as the comparison adds 1 to
    // the start: the arguments become play, --offscreen, the common ones and --screenshot with its
    // path.
    if (c.output[0] == "--offscreen") args[1] = "--offscreen";
    args.insert(args.end(), c.output.begin() + (c.output[0] == "--offscreen"), c.output.end());
    SCOPED_TRACE(args.back());
    const PounceRun run = runPounce(args, scratch, false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    // The exit code alone would not show that the refusal came in time: an output opened first
    // would already have been emptied.
    EXPECT_EQ(fileBytes(store), kept);
    // Catches the dangling link being followed and the journal made through it.
    EXPECT_FALSE(std::filesystem::exists(store.string() + "-journal"));
    EXPECT_EQ(fileBytes(data.path() / "analytics.jsonl"), "{}\n");
    EXPECT_EQ(fileBytes(script), "0.1 quit\n");
  }
  // Appended to by the shell: not truncated yet, and events written there would corrupt it.
  const std::string command = std::string("'") + POUNCE_EXECUTABLE +
                              "' play --headless --data-dir '" + dir + "' --input '" + script +
                              "' --events - >>'" + store.string() + "' 2>/dev/null";
  // std::system returns a wait status, from which WEXITSTATUS takes the exit code that the shell
  // passes on. The dash sends the events to standard output, which here is the store itself, so no
  // path on the command line gives it away and the open output has to be checked.
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  EXPECT_EQ(fileBytes(store), kept);
}

}  // namespace
}  // namespace pounce::testing
