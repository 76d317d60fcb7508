/*
 * Starts rizazovoz-log as a child process and reads back the CSV file it writes. StartLogger
 * spawns it with its working directory set to `folder` and standard input read from /dev/null, and
 * can send standard error and output to files there. Tests pass the pid it returns to ExitStatus,
 * then split the file with CsvLines and each row with Cells. All of it is compiled only when
 * RIZAZOVOZ_LOG_PATH is defined.
 */
#pragma once
// rizazovoz-log as a child process, and its CSV file read back: for the tests that run it.
#ifdef RIZAZOVOZ_LOG_PATH
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The child is given this process's environment through this variable.
extern char** environ;

namespace rizazovoz {

// Runs rizazovoz-log with the arguments in `folder`; its pid. With errorFile (outputFile),
// its standard error (output) goes there (a name in `folder`).
inline pid_t StartLogger(const std::vector<std::string>& args, const std::filesystem::path& folder,
                         const std::string& errorFile = "", const std::string& outputFile = "") {
  std::vector<std::string> all = {RIZAZOVOZ_LOG_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers point into `all`, which is not changed again, so they stay valid through
  // posix_spawn.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order added, so errorFile and outputFile are opened relative to
  // `folder`.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Nothing typed: a test run from a terminal keeps its keys to itself.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!errorFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (!outputFile.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline int ExitStatus(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // A child ended by a signal is reported as 128 plus the signal, as shells do: SIGTERM (15)
      // gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After 30 s the child is killed and reaped, and -1 is returned.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

inline std::vector<std::string> CsvLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // Only text ending in "\r\n" becomes a line: "a\r\nb" gives {"a"}, with begin 3 against size 4.
  for (std::size_t end; (end = all.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    lines.push_back(all.substr(begin, end - begin));
  }
  EXPECT_EQ(begin, all.size()) << "the file ends inside a line";
  return lines;
}

inline std::vector<double> Cells(const std::string& row) {
  std::vector<double> cells;
  std::stringstream fields(row);
  for (std::string field; std::getline(fields, field, ',');) {
    std::size_t used = 0;
    cells.push_back(std::stod(field, &used));
    // A field with trailing text, such as "12x" (used 2), fails here.
    EXPECT_EQ(used, field.size()) << "not a number: " << field;
  }
  return cells;
}

}  // namespace rizazovoz
#endif
