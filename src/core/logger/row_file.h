#pragma once
// Where the command-line logger's rows go, as they come: standard output, a named file, or a
// new file named by the date and time. Nothing is made or changed before the first row is
// due, so that a run that records nothing leaves the folder as it was; an existing file is
// never emptied unless the user said so. Every row is handed to the system whole or not at
// all: a write that fails half-way (a full disk) is cut back to the last whole row, and
// nothing is written after it.
//   RowFile file(out, overwrite);
//   if (auto refusal = file.Refusal()) exit(2);        // before the run
//   first row:  file.Begin(header);  then every row: if (auto error = file.Write(row)) stop;
//   every second: file.Sync();   at the end: file.Close();
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace rizazovoz {

class RowFile {
 public:
  // `out` as the user gave it: "-" for standard output, "" for a dated name in the working
  // directory ("rizazovoz-log-YYYYMMDD-HHMMSS.csv", as of `now`), else a path.
  RowFile(std::string out, bool overwrite, std::time_t now);
  ~RowFile();
  RowFile(const RowFile&) = delete;
  RowFile& operator=(const RowFile&) = delete;

  // Why the run must not start: a named file that exists (a regular file: devices and pipes
  // hold nothing to lose) when overwriting was not asked for.
  std::optional<std::string> Refusal() const;
  // The file's name for the user: the path, or "standard output". A dated name may change
  // at Begin when the planned one is taken meanwhile.
  const std::string& Name() const { return name_; }
  bool begun() const { return fd_ >= 0; }
  std::int64_t rows() const { return rows_; }

  // Makes the file (never over an existing one unless overwriting) and writes `header`.
  // "cannot write NAME: REASON" on failure; a file it made is then removed again.
  std::optional<std::string> Begin(std::string_view header);
  // One whole row. On failure the file keeps its whole rows only and takes nothing more.
  std::optional<std::string> Write(std::string_view row);
  // Hands what was written to the disk (nothing to do for a pipe or a terminal).
  std::optional<std::string> Sync();
  std::optional<std::string> Close();

 private:
  std::optional<std::string> Failed(int error);

  const std::string out_;
  const bool overwrite_;
  std::string name_;
  int fd_ = -1;
  bool ownFile_ = false;    // false for standard output
  bool regular_ = false;    // a regular file: one that can be cut back
  std::int64_t whole_ = 0;  // bytes of whole lines written
  std::int64_t rows_ = 0;
  std::optional<std::string> error_;  // the first failure; nothing is written after it
};

}  // namespace rizazovoz
