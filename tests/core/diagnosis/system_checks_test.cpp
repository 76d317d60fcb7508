// The cable, serial port, open and latency checks, on a stand-in sysfs tree whose ports are
// pseudo-terminals.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "diagnosis/port_access.h"
#include "diagnosis/usb_adapters.h"
#include "diagnosis_fixture.h"
#include "forwarding_device_library.h"
#include "serial_port_fixture.h"
#include "transport/serial_device_library.h"

namespace rizazovoz {
namespace {

using ::testing::HasSubstr;

// The uid and gid taken as user nobody when a child process drops root.
constexpr uid_t kNobody = 65534;

// Forwards every call to the wrapped library. Open alone adds something: after a successful open
// it calls onOpen, so a test can change the sysfs tree the way a driver would react.
class OpenWatcher final : public ForwardingDeviceLibrary {
 public:
  OpenWatcher(DeviceLibrary& inner, std::function<void()> onOpen)
      : ForwardingDeviceLibrary(inner), onOpen_(std::move(onOpen)) {}
  DeviceStatus Open(std::uint32_t index, DeviceHandle& handle) override {
    const DeviceStatus status = ForwardingDeviceLibrary::Open(index, handle);
    if (status == DeviceStatus::kOk && onOpen_) onOpen_();
    return status;
  }

 private:
  std::function<void()> onOpen_;
};

class SystemChecks : public ::testing::Test {
 protected:
  // `onOpen` runs after each successful open of a port, as a driver's reaction to it.
  std::vector<CheckResult> Run(std::string portPath = {}, std::function<void()> onOpen = {}) {
    DoctorOptions options;
    options.sysfsRoot = ports_.SysfsRoot();
    options.devDir = ports_.DevDir();
    options.portPath = portPath;
    SerialPortOptions serial;
    serial.sysfsRoot = ports_.SysfsRoot();
    serial.devDir = ports_.DevDir();
    serial.fixedPortPath = portPath;
    SerialDeviceLibrary ports(serial);
    OpenWatcher devices(ports, std::move(onOpen));
    // Real ports answer in real time.
    ConnectionDoctor doctor(options, devices);
    // The deadline is on the real steady clock, with 2 ms sleeps between ticks. Running past it
    // leaves the doctor unfinished, which the next check reports.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!doctor.Tick(std::chrono::steady_clock::now()) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(doctor.finished());
    return doctor.results();
  }

  // Lets user nobody reach the stand-in device files (mkdtemp made their folder private).
  void OpenFolderToEveryone() {
    ASSERT_EQ(chmod(std::filesystem::path(ports_.DevDir()).parent_path().c_str(), 0755), 0);
  }

  SerialPortFixture ports_;
};

// The results are ordered cable, serial port, open, latency timer, echo, answer and identity.
// Nothing serves the master side here, so the echo check fails and the answer check is skipped.
TEST_F(SystemChecks, AHealthyCableWhoseFarEndIsSilentIsAnUnpoweredInterface) {
  ports_.AddPort(0, "RUZ Interface");
  const std::vector<CheckResult> r = Run();
  SCOPED_TRACE(Describe(r));
  EXPECT_EQ(r[0].verdict, Verdict::kPassed);
  EXPECT_THAT(r[0].finding, HasSubstr("\"RUZ Interface\" (USB 0403:6001) on USB port 1-0"));
  EXPECT_EQ(r[1].verdict, Verdict::kPassed);
  EXPECT_THAT(r[1].finding, HasSubstr("ttyUSB0, made by the driver ftdi_sio"));
  EXPECT_EQ(r[2].verdict, Verdict::kPassed);
  EXPECT_EQ(r[3].verdict, Verdict::kPassed);
  // A timer already at 1 ms gives the bare "1 ms" finding, with no mention of the closed state.
  EXPECT_EQ(r[3].finding, "1 ms");
  EXPECT_EQ(r[4].verdict, Verdict::kFailed);
  EXPECT_THAT(r[4].finding, HasSubstr("nothing came back"));
  EXPECT_EQ(r[5].verdict, Verdict::kSkipped);
}

TEST_F(SystemChecks, TheFarEndThatEchoesAndAnswersPassesEveryCheck) {
  ports_.AddPort(0, "RUZ Interface");
  // The cable's far end: echo each request and answer the identity request as ECU 1103.
  pid_t far = fork();
  ASSERT_GE(far, 0);
  if (far == 0) {
    const int master = ports_.Master(0);
    std::uint8_t bytes[64];
    for (;;) {
      const ssize_t n = read(master, bytes, sizeof bytes);
      if (n < 0 && errno == EIO) {  // nobody has the port open (yet, or any more)
        usleep(1000);
        continue;
      }
      if (n <= 0) _exit(0);
      (void)!write(master, bytes, static_cast<std::size_t>(n));
      const std::uint8_t answer[] = {0x10, 0x05, 0x11, 0x03, 0xD7};
      if (n >= 3 && bytes[0] == 0x10) (void)!write(master, answer, sizeof answer);
    }
  }
  const std::vector<CheckResult> r = Run();
  kill(far, SIGKILL);
  waitpid(far, nullptr, 0);
  SCOPED_TRACE(Describe(r));
  for (const CheckResult& check : r) EXPECT_EQ(check.verdict, Verdict::kPassed) << check.title;
}

// With no adapter at all only the cable check runs, and checks 2 to 7 are skipped.
TEST_F(SystemChecks, NoCableOrAnotherAdapterSaysWhatIsPluggedIn) {
  std::vector<CheckResult> r = Run();
  EXPECT_EQ(r[0].verdict, Verdict::kFailed);
  EXPECT_THAT(r[0].finding, HasSubstr("no \"RUZ Interface\" cable on USB"));
  EXPECT_THAT(r[0].fix, HasSubstr("lsusb"));
  for (int check = 1; check < 7; ++check) EXPECT_EQ(r[check].verdict, Verdict::kSkipped);

  // An FTDI adapter with another description still fails the cable check. Its port is checked and
  // opened, but the echo check is skipped because the doctor talks only to the described cable.
  ports_.AddPort(0, "FT232R USB UART");
  r = Run();
  SCOPED_TRACE(Describe(r));
  EXPECT_EQ(r[0].verdict, Verdict::kFailed);
  EXPECT_THAT(r[0].finding, HasSubstr("an FTDI adapter described \"FT232R USB UART\""));
  EXPECT_THAT(r[0].fix, HasSubstr("--port " + ports_.PortPath(0)));
  EXPECT_EQ(r[1].verdict, Verdict::kPassed) << "its port is still checked";
  EXPECT_EQ(r[2].verdict, Verdict::kPassed);
  EXPECT_EQ(r[4].verdict, Verdict::kSkipped);
  EXPECT_THAT(r[4].finding, HasSubstr("only to a cable described"));
}

TEST_F(SystemChecks, ACableWithoutItsDriverHasNoSerialPort) {
  ports_.AddPort(0, "RUZ Interface");
  // The adapter stays on USB but without a bound driver, so it has no serial port and the fix
  // names the module to load.
  ports_.UnbindDriver(0);
  const std::vector<CheckResult> r = Run();
  EXPECT_EQ(r[0].verdict, Verdict::kPassed);
  EXPECT_EQ(r[1].verdict, Verdict::kFailed);
  EXPECT_THAT(r[1].finding, HasSubstr("no driver is bound"));
  EXPECT_THAT(r[1].fix, HasSubstr("sudo modprobe ftdi_sio"));
  EXPECT_EQ(r[2].verdict, Verdict::kSkipped);
}

TEST_F(SystemChecks, ACableWithoutItsDeviceFileHasNoSerialPort) {
  ports_.AddPort(2, "RUZ Interface");
  ports_.RemoveDeviceFile(2);
  const std::vector<CheckResult> r = Run();
  EXPECT_EQ(r[1].verdict, Verdict::kFailed) << Describe(r);
  EXPECT_THAT(r[1].finding, HasSubstr(ports_.PortPath(2) + " does not exist"));
  EXPECT_EQ(r[2].verdict, Verdict::kSkipped);
}

// Opening the port asks the driver for low-latency mode (1 ms); only a timer that stays slow
// with the port open is worth a warning.
TEST_F(SystemChecks, ASlowLatencyTimerWarnsOnlyWhenItStaysSlowWithThePortOpen) {
  ports_.AddPort(3, "RUZ Interface");
  // In the first run nothing lowers the timer, so it reads 16 ms before and after opening and the
  // check warns with the sysfs write as the fix.
  ports_.SetLatencyTimer(3, 16);
  std::vector<CheckResult> r = Run();  // a driver that ignores the request
  EXPECT_EQ(r[3].verdict, Verdict::kWarning) << Describe(r);
  EXPECT_THAT(r[3].finding, HasSubstr("16 ms, also with the port open"));
  EXPECT_THAT(r[3].fix,
              HasSubstr("echo 1 | sudo tee /sys/bus/usb-serial/devices/ttyUSB3/latency_timer"));

  // The first run left the timer at 16 ms; the timer is set to 16 again before the second run,
  // whose onOpen drops it to 1 ms once the port is open.
  ports_.SetLatencyTimer(3, 16);
  r = Run({}, [&] { ports_.SetLatencyTimer(3, 1); });  // one that takes it, as ftdi_sio does
  EXPECT_EQ(r[3].verdict, Verdict::kPassed) << Describe(r);
  EXPECT_THAT(r[3].finding, HasSubstr("1 ms with the port open (16 ms while closed)"));
  EXPECT_TRUE(r[3].fix.empty());
}

TEST_F(SystemChecks, AGivenPortIsCheckedInPlaceOfTheCable) {
  ports_.AddPort(0, "FT232R USB UART");
  // A given path replaces the cable search: the adapter's other description does not fail the
  // first check, and the port is talked to.
  std::vector<CheckResult> r = Run(ports_.PortPath(0));
  SCOPED_TRACE(Describe(r));
  EXPECT_EQ(r[0].verdict, Verdict::kPassed);
  EXPECT_EQ(r[1].verdict, Verdict::kPassed);
  EXPECT_EQ(r[4].verdict, Verdict::kFailed) << "talked to, and nothing answered";

  // A path that does not exist fails the first check itself.
  r = Run(ports_.DevDir() + "/nothing-here");
  EXPECT_EQ(r[0].verdict, Verdict::kFailed);
  EXPECT_THAT(r[0].finding, HasSubstr("does not exist"));
}

// Runs fn in a child process, as user nobody when this is root (whom no permission stops),
// and hands back its result.
CheckResult InChildProcess(const std::function<CheckResult()>& fn) {
  // Returns a default CheckResult if the pipe cannot be made.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // The groups are dropped first and the uid last, since once the uid is no longer root the gid
    // can no longer be changed. A failed drop exits with code 3 and writes nothing.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(3);
    }
    const CheckResult result = fn();
    // The result travels as three fields: mark, finding and fix, separated by newlines.
    const std::string text =
        std::string(VerdictMark(result.verdict)) + "\n" + result.finding + "\n" + result.fix;
    (void)!write(pipeFds[1], text.data(), text.size());
    _exit(0);
  }
  // The parent closes its own write end, so the read loop sees end of file once the child exits.
  close(pipeFds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  CheckResult result;
  const std::size_t first = text.find('\n'), second = text.find('\n', first + 1);
  // With fewer than two newlines, as after a child that wrote nothing, the result stays default.
  if (second == std::string::npos) return result;
  const std::string mark = text.substr(0, first);
  // Only the FAIL, warn and ok marks map back to verdicts; any other mark, such as skip, comes
  // back as kPending.
  result.verdict = mark == "FAIL"   ? Verdict::kFailed
                   : mark == "warn" ? Verdict::kWarning
                   : mark == " ok " ? Verdict::kPassed
                                    : Verdict::kPending;
  result.finding = text.substr(first + 1, second - first - 1);
  // The fix is everything after the second newline, so it may span lines.
  result.fix = text.substr(second + 1);
  return result;
}

TEST_F(SystemChecks, APortTheUserMayNotOpenNamesTheGroupToJoin) {
  ports_.AddPort(0, "RUZ Interface");
  OpenFolderToEveryone();
  const std::string slave = ports_.SlavePath(0);
  const group* dialout = getgrnam("dialout");
  // As root the port is made root:dialout 0660, which keeps nobody out and leads to a fix naming
  // the group to join. Otherwise mode 0 shuts out the test user too, and the fix says the file is
  // not open to them.
  if (geteuid() == 0) {
    ASSERT_NE(dialout, nullptr);
    ASSERT_EQ(chown(slave.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(slave.c_str(), 0660), 0);
  } else {
    ASSERT_EQ(chmod(slave.c_str(), 0), 0);
  }
  const std::string path = ports_.PortPath(0);
  // The check runs in the child, so as root it sees the port as user nobody would.
  const CheckResult r = InChildProcess([&] { return CheckPortOpens(path, "/proc"); });
  EXPECT_EQ(r.verdict, Verdict::kFailed);
  // The finding names the port path, not the pseudo-terminal slave behind it.
  EXPECT_THAT(r.finding, HasSubstr("permission denied on " + path));
  if (geteuid() == 0) {
    EXPECT_THAT(r.fix, HasSubstr("`sudo adduser nobody dialout`, then log out and in again"));
  } else {
    EXPECT_THAT(r.fix, HasSubstr("is not open to you for reading and writing"));
  }
}

// A process that holds the port open, exclusively or not, until it is killed.
pid_t HoldOpen(const std::string& slave, bool exclusive, int master) {
  // The ready pipe makes the caller wait until the holder has opened the port, so the check never
  // runs before the port is held.
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t holder = fork();
  if (holder == 0) {
    close(master);  // a rival, not the terminal's far end
    // The slave is opened, and made exclusive if asked, before the holder drops to nobody, so
    // opening is not stopped by permissions.
    const int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
    if (exclusive) ioctl(fd, TIOCEXCL);
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    prctl(PR_SET_DUMPABLE, 1);  // its descriptors stay visible to its own user
    // The check names the holder by this process name and its pid.
    prctl(PR_SET_NAME, "porthog");
    (void)!write(ready[1], "x", 1);
    // The holder waits here until it is killed.
    for (;;) pause();
  }
  char x;
  close(ready[1]);
  (void)!read(ready[0], &x, 1);
  close(ready[0]);
  return holder;
}

TEST_F(SystemChecks, APortHeldByAnotherProgramNamesIt) {
  ports_.AddPort(0, "RUZ Interface");
  OpenFolderToEveryone();
  const std::string slave = ports_.SlavePath(0);
  // Mode 0666 lets nobody open the port, so the only obstacle left is the holder.
  ASSERT_EQ(chmod(slave.c_str(), 0666), 0);
  const std::string path = ports_.PortPath(0);
  // Shared first: a pseudo-terminal stays exclusive while its master is open.
  for (const bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "shared");
    const pid_t holder = HoldOpen(slave, exclusive, ports_.Master(0));
    ASSERT_GT(holder, 0);
    const CheckResult r = InChildProcess([&] { return CheckPortOpens(path, "/proc"); });
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // A shared holder gives a warning that the port is also open elsewhere; an exclusive one fails
    // the check.
    EXPECT_EQ(r.verdict, exclusive ? Verdict::kFailed : Verdict::kWarning);
    const std::string named = "porthog (process " + std::to_string(holder) + ")";
    EXPECT_THAT(r.finding,
                HasSubstr(exclusive ? "is in use by " + named : "is also open in " + named));
    EXPECT_THAT(r.fix, HasSubstr("fuser -v " + path));
  }
}

TEST(PermissionFix, SaysWhatToDoForEachCase) {
  // Port, user, owner, group and mode come first, then three flags. The cases run in turn: a user
  // not in the group database is told to add themselves; one who joined after this login began is
  // told about newgrp; one in this login whose group may not read and write gets the file's owner,
  // group and mode.
  PermissionFacts facts{"/dev/ttyUSB0", "ann", "root", "dialout", "crw-rw----", true, false, false};
  EXPECT_THAT(PermissionFix(facts), HasSubstr("`sudo adduser ann dialout`, then log out"));
  facts.inGroupDatabase = true;
  EXPECT_THAT(PermissionFix(facts), HasSubstr("this login began before it joined"));
  EXPECT_THAT(PermissionFix(facts), HasSubstr("`newgrp dialout`"));
  facts.inThisLogin = true;
  facts.groupMayReadWrite = false;
  EXPECT_THAT(PermissionFix(facts), HasSubstr("(owner root, group dialout, crw-rw----)"));
}

TEST(UsbAdapters, ReadsWhatSysfsTellsOfEachAdapter) {
  SerialPortFixture ports;
  ports.AddPort(1, "RUZ Interface");
  // An adapter without a description comes back with an empty description.
  ports.AddPort(0, std::nullopt);
  const std::vector<UsbAdapter> adapters = FindUsbSerialAdapters(ports.SysfsRoot());
  // The adapters come back ordered by USB name, 1-0 before 1-1, though added the other way round.
  ASSERT_EQ(adapters.size(), 2u);
  EXPECT_EQ(adapters[0].usbName, "1-0");
  EXPECT_EQ(adapters[0].description, "");
  EXPECT_EQ(adapters[1].usbName, "1-1");
  EXPECT_EQ(adapters[1].description, "RUZ Interface");
  EXPECT_EQ(adapters[1].vendorId, "0403");
  EXPECT_EQ(adapters[1].productId, "6001");
  EXPECT_EQ(adapters[1].driver, "ftdi_sio");
  EXPECT_EQ(adapters[1].ttyName, "ttyUSB1");
  EXPECT_EQ(LatencyTimerMs(ports.SysfsRoot(), "ttyUSB1"), 1);
  // A tty with no entry in the tree has no latency timer to read.
  EXPECT_EQ(LatencyTimerMs(ports.SysfsRoot(), "ttyUSB7"), std::nullopt);
}

}  // namespace
}  // namespace rizazovoz
