/*
 * Checks that the main settings are read from an INI file with defaults for anything missing or
 * unusable, and written back by editing that file in place so hand-written lines, other sections
 * and letter case survive. readMainSettings returns settings without an error, falling back to
 * defaults; writeMainSettings returns an error text or nullopt, and on failure leaves the file and
 * its folder as they were. Sample-rate rules are covered too: rates under 50 read as 50, and a
 * Fastest flag is written beside SampleRate=50 with a guard gap and answer timeout clamped when
 * read back.
 */
#include "settings/main_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "temp_folder.h"

namespace rizazovoz {
namespace {

namespace fs = std::filesystem;

// The file written from defaults alone: four sections in this order with a blank line between
// them.
constexpr std::string_view kAllDefaults =
    "[Form]\nTop=50\nLeft=50\nInitMax=0\n\n"
    "[Comms]\nBaudRate=15625\nSampleRate=100\n\n"
    "[Display]\nTempUnits=C\nSpeedUnits=MPH\nMPGDial=IAC\n\n"
    "[InjFlow]\nFlowRate=210\n";

// Compares every field except the sample rate against a default-constructed MainSettings; the
// fastest, gap and timeout fields are not compared.
void expectDefaultsBut(const MainSettings& s, std::int32_t sampleRate) {
  const MainSettings d;
  EXPECT_EQ(s.top, d.top);
  EXPECT_EQ(s.left, d.left);
  EXPECT_EQ(s.initMax, d.initMax);
  EXPECT_EQ(s.baudRate, d.baudRate);
  EXPECT_EQ(s.sampleRate, sampleRate);
  EXPECT_EQ(s.display.tempUnits, d.display.tempUnits);
  EXPECT_EQ(s.display.speedUnits, d.display.speedUnits);
  EXPECT_EQ(s.display.mpgDial, d.display.mpgDial);
  EXPECT_EQ(s.display.flowRate, d.display.flowRate);
}

TEST(MainSettings, AMissingFileReadsAsDefaultsAndIsWrittenWithItsFolder) {
  TempFolder folder;
  // The bin folder does not exist yet; the write has to create it.
  const fs::path path = folder / "bin/kelvodash.ini";
  const MainSettings settings = readMainSettings(path);
  expectDefaultsBut(settings, 100);
  ASSERT_EQ(writeMainSettings(settings, path), std::nullopt);
  EXPECT_EQ(readBytes(path), kAllDefaults);
}

TEST(MainSettings, AFileWithOnlyTheSampleRateGetsAllNineKeys) {
  TempFolder folder;
  const fs::path path = folder / "kelvodash.ini";
  writeBytes(path, "[Comms]\nSampleRate=250\n");
  const MainSettings settings = readMainSettings(path);
  expectDefaultsBut(settings, 250);
  ASSERT_EQ(writeMainSettings(settings, path), std::nullopt);
  // The existing [Comms] section keeps its place and gets BaudRate added at its end; the missing
  // sections follow in the writer's order.
  EXPECT_EQ(readBytes(path),
            "[Comms]\nSampleRate=250\nBaudRate=15625\n\n"
            "[Form]\nTop=50\nLeft=50\nInitMax=0\n\n"
            "[Display]\nTempUnits=C\nSpeedUnits=MPH\nMPGDial=IAC\n\n"
            "[InjFlow]\nFlowRate=210\n");
}

TEST(MainSettings, EveryValueRoundTrips) {
  TempFolder folder;
  const fs::path path = folder / "kelvodash.ini";
  MainSettings written;
  written.top = -20;
  written.left = 1930;
  written.initMax = true;
  written.baudRate = "7812";
  written.sampleRate = 75;
  written.display = {"F", "KPH", "MPG", 185};
  ASSERT_EQ(writeMainSettings(written, path), std::nullopt);
  const MainSettings read = readMainSettings(path);
  EXPECT_EQ(read.top, -20);
  EXPECT_EQ(read.left, 1930);
  EXPECT_TRUE(read.initMax);
  EXPECT_EQ(read.baudRate, "7812");
  EXPECT_EQ(read.sampleRate, 75);
  EXPECT_EQ(read.display.tempUnits, "F");
  EXPECT_EQ(read.display.speedUnits, "KPH");
  EXPECT_EQ(read.display.mpgDial, "MPG");
  EXPECT_EQ(read.display.flowRate, 185);
}

// A sign, surrounding spaces and leading zeros are dropped from the stored text; anything that is
// not a whole number, or does not fit, gives the default "15625".
TEST(MainSettings, BaudRateIsKeptAsTheTextOfAWholeNumber) {
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"BaudRate=7812", "7812"},
      {"BaudRate= +7812 ", "7812"},
      {"BaudRate=007812", "7812"},
      {"BaudRate=abc", "15625"},
      {"BaudRate=", "15625"},
      {"BaudRate=7812 baud", "15625"},
      {"BaudRate=99999999999", "15625"},
  };
  TempFolder folder;
  const fs::path path = folder / "kelvodash.ini";
  for (const auto& c : cases) {
    writeBytes(path, std::string("[Comms]\n") + c.line + "\n");
    EXPECT_EQ(readMainSettings(path).baudRate, c.expected) << c.line;
  }
  // What the comms dialog stored goes back as it is, even when it is not a number.
  MainSettings typed;
  // The written text is not checked to be a number; only text that would break into new lines is
  // refused, as a later test shows.
  typed.baudRate = "96OO";
  ASSERT_EQ(writeMainSettings(typed, path), std::nullopt);
  EXPECT_NE(readBytes(path).find("BaudRate=96OO\n"), std::string::npos);
}

// Below 50, zero and negative rates become 50; text that is not a number gives the default 100.
TEST(MainSettings, ASampleRateTheEngineCannotKeepReadsAsFifty) {
  const struct {
    const char* value;
    std::int32_t expected;
  } cases[] = {{"49", 50}, {"0", 50},    {"-100", 50}, {"50", 50},
               {"51", 51}, {"500", 500}, {"fast", 100}};
  TempFolder folder;
  const fs::path path = folder / "kelvodash.ini";
  for (const auto& c : cases) {
    writeBytes(path, std::string("[Comms]\nSampleRate=") + c.value + "\n");
    EXPECT_EQ(readMainSettings(path).sampleRate, c.expected) << c.value;
  }
}

// Fastest is stored beside SampleRate=50, which a program that knows only intervals reads as
// its fastest; a rate such a program wrote since then wins over the stale Fastest key.
TEST(MainSettings, FastestSamplingIsStoredSoThatIntervalOnlyReadersRunAtFifty) {
  TempFolder folder;
  const fs::path path = folder / "kelvodash.ini";
  MainSettings written;
  // A sample rate of 200 with fastest set is written as 50, as the check below shows.
  written.sampleRate = 200;
  written.fastest = true;
  written.guardGapMs = 5;
  written.answerTimeoutMs = 80;
  ASSERT_EQ(writeMainSettings(written, path), std::nullopt);
  EXPECT_NE(readBytes(path).find("SampleRate=50\nFastest=1\nGuardGapMs=5\nAnswerTimeoutMs=80\n"),
            std::string::npos)
      << readBytes(path);
  MainSettings read = readMainSettings(path);
  EXPECT_TRUE(read.fastest);
  EXPECT_EQ(read.guardGapMs, 5);
  EXPECT_EQ(read.answerTimeoutMs, 80);

  // Fastest counts only beside SampleRate=50; the gap is clamped to 0..1000 and the timeout to
  // 20..10000, with 2 and 60 as defaults.
  const struct {
    const char* comms;
    bool fastest;
    std::int32_t gap, timeout;
  } cases[] = {
      {"SampleRate=50\nFastest=1\n", true, 2, 60},
      {"SampleRate=250\nFastest=1\n", false, 2, 60},  // an older program's choice since
      {"SampleRate=50\nFastest=0\n", false, 2, 60},
      {"SampleRate=50\nFastest=1\nGuardGapMs=-3\nAnswerTimeoutMs=1\n", true, 0, 20},
      {"SampleRate=50\nGuardGapMs=99999\nAnswerTimeoutMs=999999\n", false, 1000, 10000},
  };
  for (const auto& c : cases) {
    writeBytes(path, std::string("[Comms]\n") + c.comms);
    read = readMainSettings(path);
    EXPECT_EQ(read.fastest, c.fastest) << c.comms;
    EXPECT_EQ(read.guardGapMs, c.gap) << c.comms;
    EXPECT_EQ(read.answerTimeoutMs, c.timeout) << c.comms;
  }
  // Turned off again, the keys stay and say so.
  read.fastest = false;
  read.sampleRate = 150;
  writeBytes(path, "[Comms]\nSampleRate=50\nFastest=1\n");
  ASSERT_EQ(writeMainSettings(read, path), std::nullopt);
  EXPECT_NE(readBytes(path).find("SampleRate=150\nFastest=0\n"), std::string::npos);
}

TEST(MainSettings, AHandEditedFileKeepsItsOtherContent) {
  TempFolder folder;
  const fs::path path = folder / "kelvodash.ini";
  // Lower-case section and key names, CR LF endings, an unknown key in [COMMS] and a section of
  // another program.
  writeBytes(path,
             "; dashboard settings\r\n"
             "[form]\r\n"
             "top=120\r\n"
             "left=80\r\n"
             "initmax=2\r\n"
             "[COMMS]\r\n"
             "baudrate=7812\r\n"
             "Last Port=/dev/ttyUSB0;spare\r\n"
             "[Display]\r\n"
             "TempUnits=F\r\n"
             "[Logger]\r\n"
             "Ch1=RPM\r\n"
             "; end\r\n");
  MainSettings settings = readMainSettings(path);
  EXPECT_EQ(settings.top, 120);
  EXPECT_EQ(settings.left, 80);
  // initmax=2 reads as true, since any whole number other than zero does.
  EXPECT_TRUE(settings.initMax);
  EXPECT_EQ(settings.baudRate, "7812");
  EXPECT_EQ(settings.display.tempUnits, "F");

  settings.top = 64;
  settings.initMax = false;
  ASSERT_EQ(writeMainSettings(settings, path), std::nullopt);
  // Changed values are rewritten in place, missing keys go at the end of their sections with CR
  // LF, and [InjFlow] is added before the trailing comment.
  EXPECT_EQ(readBytes(path),
            "; dashboard settings\r\n"
            "[form]\r\n"
            "top=64\r\n"
            "left=80\r\n"
            "initmax=0\r\n"
            "[COMMS]\r\n"
            "baudrate=7812\r\n"
            "Last Port=/dev/ttyUSB0;spare\r\n"
            "SampleRate=100\r\n"
            "[Display]\r\n"
            "TempUnits=F\r\n"
            "SpeedUnits=MPH\r\n"
            "MPGDial=IAC\r\n"
            "[Logger]\r\n"
            "Ch1=RPM\r\n"
            "\r\n"
            "[InjFlow]\r\n"
            "FlowRate=210\r\n"
            "\r\n"
            "; end\r\n");
}

TEST(MainSettings, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
  TempFolder folder;
  // A folder in the file's place cannot be read nor replaced, whoever runs the test.
  const fs::path path = folder / "kelvodash.ini";
  // The directory has content so that a replacement of it would show.
  fs::create_directory(path);
  writeBytes(path / "inside", "kept");
  expectDefaultsBut(readMainSettings(path), 100);
  const std::optional<std::string> error = writeMainSettings(MainSettings{}, path);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(path.string()), std::string::npos) << *error;
  EXPECT_NE(error->find("Is a directory"), std::string::npos) << *error;
  EXPECT_EQ(readBytes(path / "inside"), "kept");
  // Only the one name remains in the folder, so a failed write leaves no other file behind.
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"kelvodash.ini"});

  // A text that would break into lines of its own is not written at all.
  const fs::path file = folder / "other.ini";
  writeBytes(file, "[Comms]\nBaudRate=7812\n");
  MainSettings typed;
  // Line breaks in a value would add a section and key of their own, so the write is refused
  // before the file is touched.
  typed.baudRate = "7812\n[Form]\nTop=-30000";
  const std::optional<std::string> refused = writeMainSettings(typed, file);
  ASSERT_TRUE(refused.has_value());
  // The refusal names the key that could not be written.
  EXPECT_NE(refused->find("BaudRate"), std::string::npos) << *refused;
  EXPECT_EQ(readBytes(file), "[Comms]\nBaudRate=7812\n");
}

// Root reads every file, so a test run as root does this part as the user "nobody".
class WithoutPrivileges {
 public:
  // Effective user id 65534 is taken only when running as root; ok() is false when that switch
  // fails.
  WithoutPrivileges() : wasRoot_(::geteuid() == 0) {
    if (wasRoot_) dropped_ = ::seteuid(65534) == 0;
  }
  ~WithoutPrivileges() {
    // Aborts if root cannot be regained, since every later test would run with the wrong
    // privileges.
    if (dropped_ && ::seteuid(0) != 0) std::abort();
  }
  bool ok() const { return !wasRoot_ || dropped_; }

 private:
  bool wasRoot_;
  bool dropped_ = false;
};

TEST(MainSettings, AFileThatCannotBeReadIsNotReplaced) {
  TempFolder folder;
  // Opens the folder to everyone so the unprivileged user can reach the file inside it.
  fs::permissions(folder.path(), fs::perms::all);
  const fs::path path = folder / "kelvodash.ini";
  writeBytes(path, "[Comms]\nBaudRate=7812\n[Other]\nKept=1\n");
  fs::permissions(path, fs::perms::none);
  std::optional<std::string> error;
  MainSettings read;
  {
    const WithoutPrivileges nobody;
    // GTEST_SKIP returns from the test, so the destructor of nobody restores the user first.
    if (!nobody.ok()) GTEST_SKIP() << "cannot act as an unprivileged user";
    read = readMainSettings(path);
    // Runs while still unprivileged, so both calls meet the file's empty permissions.
    error = writeMainSettings(MainSettings{}, path);
  }
  // An unreadable file reads as defaults, yet writing does not replace it: the [Other] section
  // would otherwise be lost.
  expectDefaultsBut(read, 100);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(path.string()), std::string::npos) << *error;
  EXPECT_NE(error->find("Permission denied"), std::string::npos) << *error;
  // Read permission is given back only so the test itself can read the unchanged bytes.
  fs::permissions(path, fs::perms::owner_read);
  EXPECT_EQ(readBytes(path), "[Comms]\nBaudRate=7812\n[Other]\nKept=1\n");
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"kelvodash.ini"});
}

}  // namespace
}  // namespace rizazovoz
