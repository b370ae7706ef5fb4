// Sockets between sessions, private directories, process identity, shared
// memory, and the loop waking for a watched descriptor.
#include "platform/ipc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/backend/headless.h"
#include "platform/shm.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

// Gives each test of sockets and private directories a new directory of its own, removed
// afterwards with all it holds. The tests of processes, shared memory, lock files and the message
// loop need no such fixture and clean up what they make themselves. Where two processes must meet,
// a forked child reports its verdict through its exit code and the parent checks it after waitpid.
class IpcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array, not a constant, because mkdtemp writes the final name over the X's. The short path
    // also leaves room for socket names, whose length the system limits.
    char templ[] = "/tmp/kovipcXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(IpcTest, PrivateDirectoriesAreTheUsersAndClosedToOthers) {
  std::string error;
  std::string made = (dir / "run").string();
  ASSERT_TRUE(IpcPrivateDirectory(made, error)) << error;
  struct stat sb {};
  ASSERT_EQ(stat(made.c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0700u);
  EXPECT_TRUE(IpcPrivateDirectory(made, error));  // again: it is there and fine

  std::string open = (dir / "open").string();
  ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
  // Set with chmod because the umask could take bits away from the mode given to mkdir.
  ASSERT_EQ(chmod(open.c_str(), 0755), 0);
  EXPECT_FALSE(IpcPrivateDirectory(open, error));
  std::string link = (dir / "link").string();
  // The link leads to a directory that was accepted above, so it is refused for being a link.
  ASSERT_EQ(symlink(made.c_str(), link.c_str()), 0);
  EXPECT_FALSE(IpcPrivateDirectory(link, error));
  std::string file = (dir / "file").string();
  close(creat(file.c_str(), 0600));
  EXPECT_FALSE(IpcPrivateDirectory(file, error));
}

TEST_F(IpcTest, DatagramsArriveInOrderAndAFullPeerDoesNotBlockTheSender) {
  std::string error;
  std::string path = (dir / "s.1").string();
  int fd = IpcListen(path, error);
  ASSERT_GE(fd, 0) << error;
  std::string got;
  // With nothing waiting, the call returns at once instead of blocking.
  EXPECT_EQ(IpcReceive(fd, got), IpcRead::Empty);
  EXPECT_TRUE(IpcSend(path, "340"));
  EXPECT_TRUE(IpcSend(path, "CLOSE"));
  ASSERT_EQ(IpcReceive(fd, got), IpcRead::Got);
  EXPECT_EQ(got, "340");
  ASSERT_EQ(IpcReceive(fd, got), IpcRead::Got);
  EXPECT_EQ(got, "CLOSE");

  // A session that never reads: the sender is refused, it does not wait.
  int sent = 0;
  while (sent < 1000000 && IpcSend(path, "341")) ++sent;
  // The bound only keeps the loop from running forever; the sender must be refused before it.
  EXPECT_LT(sent, 1000000);
  IpcClose(fd, path);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(IpcSend(path, "340"));  // nobody there

  // A socket a dead session left is replaced.
  int first = IpcListen(path, error);
  ASSERT_GE(first, 0);
  // Unlike IpcClose, this leaves the socket's name in the directory, and binding to an existing
  // name fails unless it is removed first.
  close(first);  // died: the name stays
  int second = IpcListen(path, error);
  ASSERT_GE(second, 0) << error;
  EXPECT_TRUE(IpcSend(path, "341"));
  IpcClose(second, path);

  EXPECT_LT(IpcListen((dir / std::string(120, 'x')).string(), error), 0);  // too long for a socket
}

TEST_F(IpcTest, ADatagramTooLongToTakeArrivesEmpty) {
  std::string error;
  std::string path = (dir / "s.1").string();
  int fd = IpcListen(path, error);
  ASSERT_GE(fd, 0) << error;
  std::string got;
  ASSERT_TRUE(IpcSend(path, std::string(kIpcDatagramMax, 'x')));
  ASSERT_EQ(IpcReceive(fd, got), IpcRead::Got);
  EXPECT_EQ(got.size(), static_cast<size_t>(kIpcDatagramMax));
  // Five bytes over the limit. It counts as a datagram received, but its text is dropped whole, so
  // the beginning that did fit cannot pass for a CLOSE message.
  ASSERT_TRUE(IpcSend(path, "CLOSE" + std::string(kIpcDatagramMax, ' ')));
  ASSERT_EQ(IpcReceive(fd, got), IpcRead::Got);
  EXPECT_EQ(got, "");
  IpcClose(fd, path);
}

TEST(ProcessIdentity, StartTimeTellsALiveProcessFromAReusedId) {
  std::uint64_t self = ProcessStartTime(ProcessId());
  ASSERT_GT(self, 0u);
  EXPECT_TRUE(ProcessIsAlive(ProcessId(), static_cast<std::uint32_t>(self)));
  EXPECT_TRUE(ProcessIsAlive(ProcessId(), 0));  // start not known: alive by its id
  // The same id with another start time stands for a later process that was given the id again.
  EXPECT_FALSE(ProcessIsAlive(ProcessId(), static_cast<std::uint32_t>(self + 1)));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Ended but not yet waited for: gone already.
  bool gone = false;
  // Waits up to 200 times 5 ms, one second, for the child to end. Until waitpid its id still
  // exists, so a check that only signals the id would call it alive.
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = !ProcessIsAlive(child, 0);
    if (!gone) usleep(5000);
  }
  EXPECT_TRUE(gone);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_FALSE(ProcessIsAlive(child, 0));
  EXPECT_EQ(ProcessStartTime(child), 0u);
  // To kill, id 0 means the caller's own process group, so it must not be taken for a live
  // process.
  EXPECT_FALSE(ProcessIsAlive(0, 0));
}

TEST(SharedMemory, MadePrivateAndSizedAndRefusedWhenOpenToOthers) {
  // Shared memory names are system-wide; the process id keeps simultaneous runs apart.
  std::string name = "/kovshmtest-" + std::to_string(getpid());
  std::string error;
  ShmMapping a, b;
  ASSERT_TRUE(ShmOpen(name, 4096, a, error)) << error;
  EXPECT_TRUE(a.created);
  ASSERT_TRUE(ShmOpen(name, 4096, b, error)) << error;
  EXPECT_FALSE(b.created);
  // Both mappings show the same object, so a write through one is read through the other.
  static_cast<char*>(a.data)[100] = 'x';
  EXPECT_EQ(static_cast<char*>(b.data)[100], 'x');
  ShmMapping wrong;
  EXPECT_FALSE(ShmOpen(name, 8192, wrong, error));  // another layout

  struct stat sb {};
  ASSERT_EQ(fstat(a.fd, &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0600u);
  // Changes the object itself, so the next open finds it accessible to the group and refuses it.
  ASSERT_EQ(fchmod(a.fd, 0660), 0);
  EXPECT_FALSE(ShmOpen(name, 4096, wrong, error));
  EXPECT_NE(error.find("another user or is open to others"), std::string::npos);

  // The name goes only while it names this object.
  ShmUnlink(name, a);
  ShmMapping c;
  ASSERT_TRUE(ShmOpen(name, 4096, c, error));
  EXPECT_TRUE(c.created);
  // The name now belongs to c's object while a still maps the old one. That d then opens an
  // existing block shows the name was left alone.
  ShmUnlink(name, a);  // a stale view does not remove the new block
  ShmMapping d;
  ASSERT_TRUE(ShmOpen(name, 4096, d, error));
  EXPECT_FALSE(d.created);
  for (ShmMapping* m : {&a, &b, &c, &d}) ShmClose(*m);
  // The name of c's block is still there, and closing the mappings does not remove it.
  shm_unlink(name.c_str());
}

TEST(SharedMemory, LockFilesAreTheUsersAlone) {
  char templ[] = "/tmp/kovlockXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  std::string path = std::string(templ) + "/x.lock";
  std::string error;
  int fd = LockFileOpen(path, error);
  ASSERT_GE(fd, 0) << error;
  LockFileAcquire(fd);
  // Another open of the same file waits for it: a child tries without waiting.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens the file again because the descriptor it inherited shares the parent's lock. A
  // new open has its own, so the attempt without waiting must fail, and that gives exit code 0.
  // _exit keeps the child from running the test program's exit handlers.
  if (child == 0) {
    std::string e;
    int other = LockFileOpen(path, e);
    _exit(other >= 0 && flock(other, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  LockFileRelease(fd);
  LockFileClose(fd);
  chmod(path.c_str(), 0644);
  EXPECT_LT(LockFileOpen(path, error), 0);
  std::string link = std::string(templ) + "/link.lock";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  EXPECT_LT(LockFileOpen(link, error), 0);
  fs::remove_all(templ);
}

TEST(SharedMemory, AWaiterTakesTheNewLockFileWhenTheHolderRemovedIt) {
  char templ[] = "/tmp/kovlockXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  std::string path = std::string(templ) + "/x.lock";
  std::string error;
  int held = LockFileOpenHeld(path, error);
  ASSERT_GE(held, 0) << error;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string e;
    int fd = LockFileOpenHeld(path, e);  // waits for the parent
    struct stat a {}, b {};
    // The file behind the descriptor must be the one now at the path. A lock on a removed file
    // would not keep out a process that opens the new one.
    bool current = fd >= 0 && fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_ino == b.st_ino;
    _exit(current ? 0 : 1);
  }
  // Time for the child to open the old file and start waiting for its lock.
  usleep(50000);
  // The name goes before the lock is released. The other way round, the waiter could get the lock
  // and still find the old file at the path, just before it is removed.
  LockFileRemove(path);  // the last user leaves
  LockFileRelease(held);
  LockFileClose(held);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  fs::remove_all(templ);
}

// ---- the loop waits on watched descriptors beside its input ----

int g_pipe[2];
// Counts bytes read, not calls of PipeReady, so "ab" gives 2 whether it arrives in one call or
// two.
int g_readyCalls = 0;
bool g_done = false;
bool g_timedOut = false;
WinId g_win = 0;

// As the registry does: take what waits and post a message for it.
void PipeReady(int fd) {
  // Reads until the pipe is empty, which ends only because the pipe is non-blocking; otherwise the
  // last read would wait forever. The command posted afterwards is what lets TimeoutProc end the
  // loop.
  char c;
  while (read(fd, &c, 1) == 1) ++g_readyCalls;
  WinPostCommand(g_win, 7);
}

// Both the timer and the command set g_done, so the loop ends either way; g_timedOut tells a
// missed wake from a good one.
long TimeoutProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Timer) {
    g_timedOut = g_done = true;  // the wake never came
    return 0;
  }
  if (m.kind == MsgKind::Command && m.id == 7) {
    g_done = true;
    return 0;
  }
  return WinDefaultProc(win, m);
}

TEST(LayerWatch, AReadableDescriptorWakesTheWaitingLoop) {
  LayerInit(std::make_unique<HeadlessBackend>(24, 80));
  ASSERT_TRUE(WinRegisterClass({"Timeout", TimeoutProc, ClrLightGrey, false}));
  WinId w = WinCreate("Timeout", "", 0, {0, 0, 24, 80});
  g_win = w;
  // Ten seconds, far longer than the writer's 50 ms, so the timer fires only if the descriptor
  // fails to wake the loop.
  WinSetTimer(w, 1, 10000);
  ASSERT_EQ(pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC), 0);
  LayerWatchFd(g_pipe[0], PipeReady);
  g_readyCalls = 0;
  // Cleared before the loop starts, as MsgLoopModal watches g_done through the pointer it is
  // given.
  g_done = g_timedOut = false;
  std::thread writer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(write(g_pipe[1], "ab", 2), 2);
  });
  MsgLoopModal(&g_done);
  writer.join();
  EXPECT_FALSE(g_timedOut);
  EXPECT_EQ(g_readyCalls, 2);

  // Once unwatched, nothing calls it.
  LayerUnwatchFd(g_pipe[0]);
  // This byte stays in the pipe and keeps it readable, so a watch still in place would raise the
  // count to 3.
  EXPECT_EQ(write(g_pipe[1], "c", 1), 1);
  MsgLoopDrain();
  EXPECT_EQ(g_readyCalls, 2);
  close(g_pipe[0]);
  close(g_pipe[1]);
  LayerTerm();
}

}  // namespace
