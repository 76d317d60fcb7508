#pragma once
// Whether this user may open a serial port, and if not, why: the port's owner, group and
// mode against the user's groups (as the system lists them, and as this login has them),
// and which other programs hold the port open.
#include <string>
#include <vector>

#include "diagnosis/check_result.h"

namespace rizazovoz {

struct PortHolder {
  int pid = 0;
  std::string program;  // its command name ("ModemManager")
};

// Every process but this one with a descriptor open on the device (symbolic links are
// followed on both sides), except a pseudo-terminal's far end, which holds its master too.
// Processes whose descriptors cannot be read are not seen.
std::vector<PortHolder> FindPortHolders(const std::string& procRoot, const std::string& devicePath);

// What stands between a user and a device opened for reading and writing.
struct PermissionFacts {
  std::string path;
  std::string userName;
  std::string ownerName;
  std::string groupName;
  std::string modeText;            // "crw-rw----"
  bool groupMayReadWrite = false;  // the group's permission bits allow it
  bool inGroupDatabase = false;    // the system lists the user in the group
  bool inThisLogin = false;        // this process has the group (the login started after)
};

// The fix for a refused open, in plain sentences with the commands to type.
std::string PermissionFix(const PermissionFacts& facts);

// The facts for the present user and the device at path.
PermissionFacts ReadPermissionFacts(const std::string& path);

// Opens the device for reading and writing, closes it again, and says how that went: a
// refusal names the group to join or the program holding the port; a port that opens while
// another program has it too is a warning.
CheckResult CheckPortOpens(const std::string& devicePath, const std::string& procRoot);

}  // namespace rizazovoz
