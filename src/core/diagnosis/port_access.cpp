/*
 * Checks whether the present user can open a serial device for reading and writing, and explains
 * any refusal in plain sentences with commands to type. CheckPortOpens opens and closes the device
 * once, then scans a proc tree for other processes holding a descriptor on the same resolved path.
 * The open's errno and that holder list together pick the verdict, the finding and the fix. On a
 * permission refusal, ReadPermissionFacts stats the device and checks its group against the user's
 * groups, both in the account database and in this process, and PermissionFix turns those facts
 * into advice.
 */
#include "diagnosis/port_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rizazovoz {
namespace {

namespace fs = std::filesystem;

// Separates process directories from the other entries of the proc root; an empty name is not a
// number.
bool IsNumber(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ProgramName(const fs::path& process) {
  // The comm file ends in a newline that getline drops; a process that has gone away leaves the
  // name empty, hence the fallback.
  std::ifstream file(process / "comm");
  std::string name;
  std::getline(file, name);
  return name.empty() ? "an unknown program" : name;
}

// Builds ls-style text: a type letter (c, d, or - for anything else), then the nine permission
// bits tested from 0400 down, so mode 020660 gives "crw-rw----".
std::string ModeText(mode_t mode) {
  std::string text = S_ISCHR(mode) ? "c" : S_ISDIR(mode) ? "d" : "-";
  const char* letters = "rwxrwxrwx";
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) ? letters[bit] : '-';
  return text;
}

std::string UserName(uid_t uid) {
  const passwd* entry = getpwuid(uid);
  // Falls back to the numeric id when the account database has no entry; GroupName below does the
  // same for groups.
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = getgrgid(gid);
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// Answers for this process: its effective group or a supplementary group. The first getgroups call
// only asks for the count, and only the `got` entries actually filled are searched.
bool InThisLogin(gid_t gid) {
  if (getegid() == gid) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// Answers from the account database rather than the process, so it sees memberships added after
// this login began: first the primary group, then the full list for the user's name.
bool InGroupDatabase(uid_t uid, gid_t gid) {
  const passwd* entry = getpwuid(uid);
  if (entry == nullptr) return false;
  if (entry->pw_gid == gid) return true;
  const std::string name = entry->pw_name;
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // Tries 64 slots first. On -1, getgrouplist sets count to the size it needs, so the vector grows
  // and the call is repeated once; a second failure counts as not a member.
  if (getgrouplist(name.c_str(), entry->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (getgrouplist(name.c_str(), entry->pw_gid, groups.data(), &count) < 0) return false;
  }
  return std::find(groups.begin(), groups.begin() + count, gid) != groups.begin() + count;
}

// Gives "name (process 12), other (process 40)", or empty text for no holders.
std::string HoldersText(const std::vector<PortHolder>& holders) {
  std::string text;
  for (const PortHolder& holder : holders) {
    if (!text.empty()) text += ", ";
    text += holder.program + " (process " + std::to_string(holder.pid) + ")";
  }
  return text;
}

// What to do about each program known to take serial ports, and about any other.
std::string HolderFix(const std::vector<PortHolder>& holders, const std::string& path) {
  // A known program adds its sentence once for each holder entry. The general sentence always
  // comes last, even with no holders at all, as on an EBUSY where none was found.
  std::string fix;
  for (const PortHolder& holder : holders) {
    if (holder.program == "ModemManager") {
      fix +=
          "ModemManager probes serial ports for modems: stop it with `sudo systemctl stop "
          "ModemManager`; the rizazovoz package's udev rule keeps it away from the cable "
          "for good. ";
    } else if (holder.program.starts_with("brltty")) {
      fix +=
          "brltty (for braille displays) takes such adapters: remove it with `sudo apt "
          "remove brltty` if no braille display is used. ";
    }
  }
  fix +=
      "Close the other program (another diagnostic tool, a terminal program) and try "
      "again; `fuser -v " +
      path + "` lists who holds it.";
  return fix;
}

// The number of a pseudo-terminal's slave ("/dev/pts/3" -> "3"); empty for other devices.
std::string PtyNumber(const fs::path& device) {
  return device.parent_path().filename() == "pts" ? device.filename().string() : std::string();
}

// Whether the process holds the master side of pseudo-terminal `number`: then it is the
// terminal's far end (an emulator, a simulated ECU), which keeps the slave open by design.
bool HoldsPtyMaster(const fs::path& process, const std::string& number) {
  // Listing errors end the loop quietly, so a process whose descriptors cannot be read counts as
  // not holding the master.
  std::error_code error;
  for (fs::directory_iterator fd(process / "fd", error), end; !error && fd != end;
       fd.increment(error)) {
    std::error_code linkError;
    // A master descriptor links to a file named ptmx; comparing only the filename matches it
    // wherever that file lives.
    if (fs::read_symlink(fd->path(), linkError).filename() != "ptmx" || linkError) continue;
    std::ifstream info(process / "fdinfo" / fd->path().filename());
    // A ptmx descriptor's fdinfo has a line naming its slave's number. Offset 10 is the length of
    // "tty-index:", and the blanks after it are skipped, so "tty-index:\t3" matches "3".
    for (std::string line; std::getline(info, line);) {
      if (line.starts_with("tty-index:") &&
          line.substr(line.find_first_not_of(" \t", 10)) == number) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// Resolves the device path first, so a link such as a by-id name matches the kernel's descriptor
// targets. If it cannot be resolved, the result is empty. Only the first matching descriptor of a
// process is looked at, then `break` ends that process's scan, so each process is listed at most
// once.
std::vector<PortHolder> FindPortHolders(const std::string& procRoot,
                                        const std::string& devicePath) {
  std::vector<PortHolder> holders;
  std::error_code error;
  const fs::path device = fs::canonical(devicePath, error);
  if (error) return holders;
  // Excludes this process, so descriptors of its own on the port do not make it list itself.
  const std::string self = std::to_string(getpid());
  for (fs::directory_iterator it(procRoot, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (!IsNumber(pid) || pid == self) continue;
    std::error_code fdError;
    for (fs::directory_iterator fd(it->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd;
         fd.increment(fdError)) {
      std::error_code linkError;
      const fs::path target = fs::read_symlink(fd->path(), linkError);
      // The link target is compared as a path with the resolved device, with no further resolving.
      if (linkError || target != device) continue;
      if (const std::string pty = PtyNumber(device);
          !pty.empty() && HoldsPtyMaster(it->path(), pty)) {
        break;
      }
      // stoi gets text made only of digits, checked by IsNumber above.
      holders.push_back(PortHolder{std::stoi(pid), ProgramName(it->path())});
      break;
    }
  }
  // Directory order is unspecified, so sorting by pid gives the same list on every run.
  std::sort(holders.begin(), holders.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return holders;
}

// Picks the first of three cases that applies. If the group bits allow reading and writing but the
// database lacks the user, the advice is to join the group. If the database has the user but this
// process does not, the advice is to log in again. Otherwise the group is of no help, so the
// owner, group and mode are shown with the package or chmod remedy.
std::string PermissionFix(const PermissionFacts& facts) {
  if (facts.groupMayReadWrite && !facts.inGroupDatabase) {
    return "Your user " + facts.userName + " is not in the group " + facts.groupName +
           ", which may use the port. Add it with `sudo adduser " + facts.userName + " " +
           facts.groupName +
           "`, then log out and in again. Or install the rizazovoz "
           "package: its udev rule lets whoever sits at the computer open the cable.";
  }
  if (facts.groupMayReadWrite && !facts.inThisLogin) {
    return "Your user " + facts.userName + " is in the group " + facts.groupName +
           ", but this login began before it joined: log out and in again (in this terminal "
           "alone, `newgrp " +
           facts.groupName + "` does it at once).";
  }
  return facts.path + " (owner " + facts.ownerName + ", group " + facts.groupName + ", " +
         facts.modeText +
         ") is not open to you for reading and writing. Install the "
         "rizazovoz package, whose udev rule lets whoever sits at the computer open the "
         "cable; until it is replugged, `sudo chmod 666 " +
         facts.path + "` does too.";
}

PermissionFacts ReadPermissionFacts(const std::string& path) {
  PermissionFacts facts;
  facts.path = path;
  facts.userName = UserName(getuid());
  struct stat info {};
  // If stat fails, only path and userName are filled in; the names stay empty and every flag
  // false, so PermissionFix gives its last sentence.
  if (stat(path.c_str(), &info) != 0) return facts;
  facts.ownerName = UserName(info.st_uid);
  facts.groupName = GroupName(info.st_gid);
  facts.modeText = ModeText(info.st_mode);
  facts.groupMayReadWrite = (info.st_mode & S_IRGRP) != 0 && (info.st_mode & S_IWGRP) != 0;
  facts.inGroupDatabase = InGroupDatabase(getuid(), info.st_gid);
  facts.inThisLogin = InThisLogin(info.st_gid);
  return facts;
}

// The result starts as failed, and each failing branch only fills in text. O_NONBLOCK keeps the
// open from waiting on the line, and O_NOCTTY keeps the port from becoming this process's
// controlling terminal.
CheckResult CheckPortOpens(const std::string& devicePath, const std::string& procRoot) {
  CheckResult result{"Opening the port", Verdict::kFailed, {}, {}};
  const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // errno is saved at once, before close and the proc scan can overwrite it.
  const int error = errno;
  if (fd >= 0) close(fd);
  // The scan runs whatever the open did: it turns a success into a warning, and it names the
  // holders on EBUSY.
  const std::vector<PortHolder> holders = FindPortHolders(procRoot, devicePath);

  if (fd >= 0 && holders.empty()) {
    result.verdict = Verdict::kPassed;
    result.finding = devicePath + " opens for reading and writing, and no other program has it";
  } else if (fd >= 0) {
    // It opens, so the conversation can still be tried; but frames may be garbled.
    result.verdict = Verdict::kWarning;
    result.finding = devicePath + " is also open in " + HoldersText(holders) +
                     ": two programs on one line garble each other's frames";
    result.fix = HolderFix(holders, devicePath);
  } else if (error == EACCES || error == EPERM) {
    result.finding = "permission denied on " + devicePath;
    result.fix = PermissionFix(ReadPermissionFacts(devicePath));
  } else if (error == EBUSY) {
    result.finding = devicePath + " is in use by " +
                     (holders.empty() ? std::string("another program") : HoldersText(holders));
    result.fix = HolderFix(holders, devicePath);
  } else {
    result.finding = devicePath + " does not open: " + std::strerror(error);
    // ENOENT means the device node is gone, which happens when the adapter is unplugged.
    result.fix = error == ENOENT ? "The port went away: replug the cable and try again."
                                 : "Replug the cable and try again; `dmesg | tail` may tell "
                                   "what the kernel thinks of it.";
  }
  return result;
}

}  // namespace rizazovoz
