/*
 * Exercises an INI reader and writer that keeps the file's text and edits it in place. Lookups
 * ignore the letter case of section and key names and take the first of repeated keys; setting a
 * value rewrites only what follows the "=" and keeps the line's own spelling and spacing. Missing
 * keys go at the end of their section, and missing sections go after the existing ones but ahead
 * of a trailing comment, each after a blank line. Integers and booleans are parsed strictly with
 * the caller's default as fallback, and set calls refuse names or values that could not stay on
 * one line.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "temp_folder.h"

namespace rizazovoz {
namespace {

// As a Windows program leaves it, edited by hand since: CR LF, names in any letter case,
// comments, a key with spaces, a ";" inside a value, a repeated key, a section of another tool.
constexpr std::string_view kHandEdited =
    "; written by hand\r\n"
    "[comms]\r\n"
    "baudrate = 7812\r\n"
    "Port Name=COM3;fast\r\n"
    "; slower for old cars\r\n"
    "SAMPLERATE=250\r\n"
    "Retry=1\r\n"
    "Retry=2\r\n"
    "\r\n"
    "[Other Tool]\r\n"
    "Colour=Blue\r\n"
    "; last words\r\n";

TEST(IniFile, FindsKeysWithoutRegardToCaseAndTakesTheFirstOfTwo) {
  const IniFile file = IniFile::fromText(kHandEdited);
  EXPECT_EQ(file.getString("Comms", "BaudRate"), "7812");
  // A ";" inside a value is part of the value, not the start of a comment.
  EXPECT_EQ(file.getString("COMMS", "port name"), "COM3;fast");
  EXPECT_EQ(file.getInteger("Comms", "SampleRate", 100), 250);
  // Of the two Retry lines, the first one is read.
  EXPECT_EQ(file.getString("comms", "retry"), "1");
  EXPECT_EQ(file.getString("other tool", "colour"), "Blue");
  EXPECT_EQ(file.getString("Comms", "Missing"), std::nullopt);
  EXPECT_EQ(file.getString("Missing", "BaudRate", "15625"), "15625");
  // An empty value counts as present, so the default "x" is not used.
  EXPECT_EQ(IniFile::fromText("[A]\nEmpty=\n").getString("A", "Empty", "x"), "");
}

TEST(IniFile, RewriteKeepsWhatWasNotSetAndChangesValuesInPlace) {
  IniFile file = IniFile::fromText(kHandEdited);
  // The line keeps its own lower case and the spaces around "="; only the text after it changes.
  ASSERT_TRUE(file.setString("Comms", "BaudRate", "15625"));
  ASSERT_TRUE(file.setInteger("Comms", "SampleRate", 100));
  // Only the first Retry line is rewritten; the second stays as it was.
  ASSERT_TRUE(file.setInteger("Comms", "Retry", 3));
  ASSERT_TRUE(file.setString("Comms", "Added", "yes"));
  // A section not in the file is added before the trailing "; last words" comment, with a blank
  // line before it, and keeps the caller's spelling.
  ASSERT_TRUE(file.setBool("Form", "InitMax", true));
  EXPECT_EQ(file.text(),
            "; written by hand\r\n"
            "[comms]\r\n"
            "baudrate = 15625\r\n"
            "Port Name=COM3;fast\r\n"
            "; slower for old cars\r\n"
            "SAMPLERATE=100\r\n"
            "Retry=3\r\n"
            "Retry=2\r\n"
            "Added=yes\r\n"
            "\r\n"
            "[Other Tool]\r\n"
            "Colour=Blue\r\n"
            "\r\n"
            "[Form]\r\n"
            "InitMax=1\r\n"
            "\r\n"
            "; last words\r\n");
}

// Whatever a person wrote, a close keeps every line of it, and a second close changes
// nothing: the program's keys are set in place, never added again.
TEST(IniFile, EveryLineSurvivesAnyNumberOfCloses) {
  // The NUL case gives its length explicitly so the string is not cut short at the first NUL.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a header without its ]", "[Display\nTempUnits=F\nMPGDial=MPG\n"},
      {"a comment before a repeated header",
       "[Display]\nTempUnits=F\n; the second one\n[Display]\nSpeedUnits=KPH\n"},
      {"a NUL byte", std::string("[Form]\nTop=5\n; a\0b\n[Display]\nx=\0\nTempUnits=F\n", 45)},
      {"no line end at the end", "[InjFlow]\r\nFlowRate=180"},
      {"a byte order mark", "\xEF\xBB\xBF[Form]\nTop=5\n"},
      {"a byte order mark inside the file", "[Form]\n\xEF\xBB\xBFTop=5\nLeft=7\n"},
      {"lines that are not settings",
       "junk\n=novalue\n[Comms]\nTempUnits]\n  \n\n\nBaudRate=7812\n"},
      {"keys before any header", "Top=9\n[Form]\nLeft=3\n"},
  };
  // Imitates a program closing: each key is read with a default and written back, so applying it
  // to its own output must change nothing.
  const auto close = [](const std::string& text) {
    IniFile file = IniFile::fromText(text);
    EXPECT_TRUE(file.setInteger("Form", "Top", file.getInteger("Form", "Top", 50)));
    EXPECT_TRUE(file.setInteger("Form", "Left", 50));
    EXPECT_TRUE(file.setString("Comms", "BaudRate", file.getString("Comms", "BaudRate", "15625")));
    EXPECT_TRUE(
        file.setString("Display", "TempUnits", file.getString("Display", "TempUnits", "C")));
    EXPECT_TRUE(file.setString("Display", "SpeedUnits", "MPH"));
    EXPECT_TRUE(
        file.setInteger("InjFlow", "FlowRate", file.getInteger("InjFlow", "FlowRate", 210)));
    return file.text();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string once = close(c.text);
    // A second close equal to the first shows the keys it set are found again, not added a second
    // time.
    EXPECT_EQ(close(once), once);
    // Every line the user wrote is still there, in its order, apart from the values set.
    std::size_t from = 0;
    // Walks the original text line by line and looks for each line in the result.
    for (std::size_t pos = 0; pos < c.text.size();) {
      const std::size_t end = std::min(c.text.find('\n', pos), c.text.size());
      std::string line = c.text.substr(pos, end - pos);
      pos = end + 1;
      // A setting is compared only up to its "=", since its value may be rewritten; "=novalue" is
      // kept whole because cut at its "=" it would be empty and match anywhere.
      if (line.find('=') != std::string::npos && line.find("novalue") == std::string::npos) {
        line = line.substr(0, line.find('='));  // a setting: its value may change
      }
      // Searching from the end of the last match makes the check cover the order of lines as well.
      const std::size_t at = once.find(line, from);
      ASSERT_NE(at, std::string::npos) << "lost: " << line << "\nin:\n" << once;
      from = at + line.size();
    }
  }
  // A header missing its "]" still opens the section for lookups.
  EXPECT_EQ(IniFile::fromText("[Display\nTempUnits=F\n").getString("Display", "TempUnits"), "F");
  // A NUL byte earlier in the text does not stop later lines from being read.
  EXPECT_EQ(IniFile::fromText(cases[2].text).getString("Display", "TempUnits"), "F");
  // A last line without a line end is still read.
  EXPECT_EQ(IniFile::fromText(cases[3].text).getInteger("InjFlow", "FlowRate", 0), 180);
  // A byte order mark before the first header does not hide that header.
  EXPECT_EQ(IniFile::fromText(cases[4].text).getInteger("Form", "Top", 0), 5);
}

TEST(IniFile, NewKeysAndSectionsGoInTheCallersOrder) {
  IniFile file = IniFile::fromText("[S]\nB=1\n");
  ASSERT_TRUE(file.setString("T", "Z", "z"));
  ASSERT_TRUE(file.setString("S", "Z", "z"));
  ASSERT_TRUE(file.setString("S", "A", "a"));
  ASSERT_TRUE(file.setString("R", "M", "m"));
  ASSERT_TRUE(file.setString("S", "b", "2"));
  // The set with "b" updates the existing "B" line without changing its spelling, and new keys and
  // sections appear in the order they were first set.
  EXPECT_EQ(file.text(), "[S]\nB=2\nZ=z\nA=a\n\n[T]\nZ=z\n\n[R]\nM=m\n");
}

// Spaces around the number and a leading sign are accepted; trailing text, decimals, hexadecimal,
// exponents, an empty value and anything outside the 32-bit signed range give the default.
TEST(IniFile, ReadsWholeNumbersAndElseTheCallersDefault) {
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"250", 250},
      {" 250 ", 250},
      {"+7", 7},
      {"-50", -50},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"abc", -1},
      {"250ms", -1},
      {"", -1},
      {"2147483648", -1},
      {"12.5", -1},
      {"0x10", -1},
      {"1e3", -1},
  };
  for (const auto& c : cases) {
    const IniFile file = IniFile::fromText(std::string("[S]\nK=") + c.text + "\n");
    EXPECT_EQ(file.getInteger("S", "K", -1), c.expected) << '"' << c.text << '"';
  }
  // A default-constructed file has no sections, so every lookup falls back.
  EXPECT_EQ(IniFile().getInteger("S", "K", -1), -1);
}

// Any whole number other than zero reads as true; text that is not a whole number, including empty
// and "true", gives the fallback.
TEST(IniFile, BooleansAreNumbersOtherThanZeroAndAreWrittenAsOneOrZero) {
  const struct {
    const char* text;
    bool fallback;
    bool expected;
  } cases[] = {
      {"1", false, true},  {"-1", false, true},   {" 2 ", false, true}, {"0", true, false},
      {"yes", true, true}, {"yes", false, false}, {"", true, true},     {"true", false, false},
  };
  for (const auto& c : cases) {
    const IniFile file = IniFile::fromText(std::string("[S]\nK=") + c.text + "\n");
    EXPECT_EQ(file.getBool("S", "K", c.fallback), c.expected) << '"' << c.text << '"';
  }
  IniFile file;
  ASSERT_TRUE(file.setBool("S", "On", true));
  ASSERT_TRUE(file.setBool("S", "Off", false));
  EXPECT_EQ(file.text(), "[S]\nOn=1\nOff=0\n");
}

// Each case would put a line break or NUL into a value, or an "=", a comment or header marker, an
// empty name or a line break into a name.
TEST(IniFile, RefusesWhatALineCannotHold) {
  const struct {
    const char* section;
    const char* key;
    std::string value;
  } cases[] = {
      {"S", "K", "7812\n[Evil]"}, {"S", "K", "a\rb"}, {"S", "K", std::string("a\0b", 3)},
      {"S", "A=B", "v"},          {"S", "", "v"},     {"S", "; K", "v"},
      {"S", "[K]", "v"},          {"S]", "K", "v"},   {"S\n", "K", "v"},
  };
  for (const auto& c : cases) {
    IniFile file = IniFile::fromText("[S]\nK=old\n");
    EXPECT_FALSE(file.setString(c.section, c.key, c.value)) << c.section << " " << c.key;
    // A refused set leaves the text exactly as it was.
    EXPECT_EQ(file.text(), "[S]\nK=old\n") << c.section << " " << c.key;
  }
}

TEST(IniFile, LoadsAndSavesFilesByteForByte) {
  TempFolder folder;
  const auto path = folder / "settings.ini";
  IniFile file;
  // A missing file is not an error and leaves the text empty.
  EXPECT_EQ(file.load(path), std::nullopt) << "a missing file is empty, not an error";
  EXPECT_EQ(file.text(), "");

  writeBytes(path, kHandEdited);
  ASSERT_EQ(file.load(path), std::nullopt);
  EXPECT_EQ(file.getString("Other Tool", "Colour"), "Blue");
  ASSERT_TRUE(file.setString("Comms", "BaudRate", "15625"));
  ASSERT_EQ(file.save(path), std::nullopt);
  // save writes text() exactly as it stands, CR LF endings included.
  EXPECT_EQ(readBytes(path), file.text());

  const std::optional<std::string> error = file.load(folder.path());
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(folder.path().string()), std::string::npos) << *error;
  EXPECT_NE(error->find("Is a directory"), std::string::npos) << *error;
  // A failed load also empties the text rather than keeping what the earlier load read.
  EXPECT_EQ(file.text(), "");
}

}  // namespace
}  // namespace rizazovoz
