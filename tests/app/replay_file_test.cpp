// Replay files are outside input: every bad line is refused with its file and line, a file too
// large or not a file is refused unread, and what the writer writes reads back the same.
#include "engine/app/replay_file.h"
#include "support/run_pounce.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

const std::string kHeader = "pounce-replay 1\nseed 3\nclock 2026-12-23T12:00:00Z\nsize 540 960\n";

TEST(ReplayFile, ABadLineIsRefusedNamingTheFileAndLine) {
  struct Case {
    std::string text, expected;
    int line;
  };
  for (const Case& c : {
           Case{"pounce-replay 2\n", "expected \"pounce-replay 1\"", 1},
           Case{kHeader + "0.016 at 1 nan\n", "a point in pixels", 5},
           Case{kHeader + "inf\n", "or a frame", 5},
           Case{kHeader + "0\n", "a time step", 5},
           Case{kHeader + "2\n", "a time step", 5},
           Case{kHeader + "0.016 stick 1.5 0\n", "two axes", 5},
           Case{kHeader + "0.016 at 1e9 0\n", "a point in pixels", 5},
           Case{kHeader + "0.016 down\n", "a point in pixels", 5},
           Case{kHeader + "0.016 jump\n", "one of at, down, up", 5},
           Case{kHeader + "0.016 key+\n", "a key name", 5},
           Case{kHeader + "0.016 focus 2\n", "focus 0 or 1", 5},
           Case{kHeader + "0.016 size 0 10\n", "a width", 5},
           Case{kHeader + "0.016\nseed 4\n", "a frame", 6},
           Case{"pounce-replay 1\nseed -1\n", "a seed", 2},
           Case{"pounce-replay 1\nlevel 0\n", "a level", 2},
           Case{"pounce-replay 1\nwind 3\n", "seed N, clock TIME", 2},
       }) {
    const ReplayRead read = parseReplay(c.text, "r.txt");
    EXPECT_FALSE(read.replay) << c.text;
    // The message must start with the name and line, such as "r.txt:5: ". The name is only a label
    // passed to the parser; no such file is needed.
    EXPECT_EQ(read.error.rfind("r.txt:" + std::to_string(c.line) + ": ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.expected), std::string::npos) << read.error;
  }
  const ReplayRead blanks = parseReplay(kHeader + " \r\n\t\n0.016\n", "r.txt");
  EXPECT_TRUE(blanks.replay) << "lines of blanks are skipped: " << blanks.error;
  // Every line here is well formed, so the refusal comes from the missing clock entry.
  const ReplayRead noClock = parseReplay("pounce-replay 1\nseed 1\n0.016\n", "r.txt");
  EXPECT_NE(noClock.error.find("clock"), std::string::npos) << noClock.error;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  TempFolder scratch;
  Replay header;
  // The largest 64-bit unsigned value, which a signed number or a double on the way would not
  // keep.
  header.seed = 18446744073709551615u;
  header.clock = "2026-12-23T12:00:00+01:00";
  header.level = 4;
  header.size = {1280, 720};
  ReplayFrame first;
  first.step = 1.0 / 144.0;
  // The key names hold a space, which also separates the fields of a line, and a percent sign;
  // both must come back unchanged. The points include fractions, a negative value and a large one.
  first.ops = {
      {ReplayOpKind::At, {270.25f, 0.1f}, {}},     {ReplayOpKind::Down, {-3.5f, 1e5f}, {}},
      {ReplayOpKind::KeyDown, {}, "pause action"}, {ReplayOpKind::KeyDown, {}, "100%"},
      {ReplayOpKind::Focus, {0.0f, 0.0f}, {}},     {ReplayOpKind::Size, {540.0f, 960.0f}, {}}};
  ReplayFrame second;
  second.step = 0.1;
  second.ops = {{ReplayOpKind::Up, {}, {}}, {ReplayOpKind::Stick, {-1.0f, 0.33f}, {}}};
  const std::filesystem::path file = scratch.path() / "r.txt";
  ReplayWriter writer;
  std::string error;
  ASSERT_TRUE(writer.open(file, header, error)) << error;
  writer.frame(first);
  // An action belongs to the frame written after it, so this one must come back in the second
  // frame and the first must have none.
  writer.action("call /GameManager PlaySound \"a b\"");
  writer.frame(second);
  // The file is read back only after finish has reported success, since a write may fail as late
  // as that.
  ASSERT_TRUE(writer.finish(error)) << error;

  const ReplayRead read = readReplay(file);
  ASSERT_TRUE(read.replay) << read.error;
  const Replay& r = *read.replay;
  EXPECT_EQ(r.seed, header.seed);
  EXPECT_EQ(r.clock, header.clock);
  EXPECT_EQ(r.level, header.level);
  EXPECT_EQ(r.size, header.size);
  ASSERT_EQ(r.frames.size(), 2u);
  // Compared exactly, not within a tolerance: 1/144 has no finite decimal form, so too few written
  // digits would give a different double.
  EXPECT_EQ(r.frames[0].step, first.step) << "steps are written to the last bit";
  ASSERT_EQ(r.frames[0].ops.size(), first.ops.size());
  for (std::size_t i = 0; i < first.ops.size(); ++i) {
    EXPECT_EQ(r.frames[0].ops[i].kind, first.ops[i].kind);
    EXPECT_EQ(r.frames[0].ops[i].value, first.ops[i].value);
    EXPECT_EQ(r.frames[0].ops[i].key, first.ops[i].key);
  }
  EXPECT_TRUE(r.frames[0].actions.empty());
  EXPECT_EQ(r.frames[1].actions, std::vector<std::string>{"call /GameManager PlaySound \"a b\""});
  EXPECT_EQ(r.frames[1].ops[1].value, glm::vec2(-1.0f, 0.33f));
}

TEST(ReplayFile, ACommandLineThatCannotPlayAReplayExitsWithTwo) {
  TempFolder scratch;
  const std::string replay = writeFile(scratch, "r.txt", kHeader + "0.016\n");
  const std::string big = writeFile(scratch, "big.txt", "");
  const TempFolder data;
  // Grows the empty file to one byte over the limit without the test having to build that much
  // text.
  std::filesystem::resize_file(big, MaxReplayBytes + 1);
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // r.txt is a valid replay, so the cases that use it are refused for the options around it: no
  // --headless, a second seed, or a recording onto the replay itself. The test creates no
  // settings.db, so that recording must be refused by its path alone.
  for (const Case& c : {
           Case{{"play", "--replay", replay}, "add --headless"},
           Case{{"play", "--headless", "--replay", replay, "--seed", "2"}, "carries its own"},
           Case{{"play", "--headless", "--replay", big}, "at most"},
           Case{{"play", "--headless", "--replay", scratch.path().string()}, "a folder"},
           // A recording never overwrites the save it plays on, nor the replay it plays.
           Case{{"play", "--headless", "--data-dir", data.path().string(), "--record",
                 (data.path() / "settings.db").string()},
                "is the settings store"},
           Case{{"play", "--headless", "--replay", replay, "--record", replay}, "is the replay"},
       }) {
    const PounceRun run = runPounce(c.args, scratch, false);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pounce::testing
