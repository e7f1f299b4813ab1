/*
 * Runs a program under chosen conditions and captures what it writes and how it ends. RunProgram
 * builds argv, the environment and the working directory's components before fork, because
 * StartChild may only make async-signal-safe calls; the child sets up its directory, descriptors,
 * limits and identity, then execs. The parent drops its write ends and drains standard error and
 * any output pipe with ReadUntilClosed until end of file or the deadline. It kills the child on
 * timeout, reaps it, and reads file-captured output last.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int CreateCapture(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  return fd;
}

// The directory's components, for a directory whose path is longer than chdir() takes whole.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> components;
  std::string::size_type start = 0;
  while (start < path.size()) {
    std::string::size_type end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Empty pieces from a leading, doubled or trailing slash are dropped: "/a//b/" gives {"a",
    // "b"}.
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

bool ChangeDirectory(const std::string& path, const std::vector<std::string>& components) {
  if (chdir(path.c_str()) == 0) return true;
  // Only a too-long path falls back to walking down from the root one component at a time; any
  // other failure stands.
  if (errno != ENAMETOOLONG || chdir("/") != 0) return false;
  for (const std::string& component : components) {
    if (chdir(component.c_str()) != 0) return false;
  }
  return true;
}

// This process's environment with the settings on top, formed before the fork: the child may
// make only async-signal-safe calls.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // The name keeps its '=', so "HOME=/x" yields "HOME=" and is overridden by a setting "HOME=/y"
    // but not by "HOMEDIR=/y".
    const std::string name = variable.substr(0, variable.find('=') + 1);
    bool overridden = false;
    for (const std::string& setting : settings) overridden |= setting.rfind(name, 0) == 0;
    if (!overridden) environment.push_back(variable);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

std::vector<char*> NullTerminated(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  // The pointers point into words, which must outlive them and must not be resized.
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void StartChild(const RunOptions& options, char* const* argv, char* const* envp,
                             int out_fd, int err_fd,
                             const std::vector<std::string>& directory_components) {
  if (!options.directory.empty() && !ChangeDirectory(options.directory, directory_components)) {
    // 126 tells the parent that the child failed before exec; 127 below means execve itself
    // failed.
    _exit(126);
  }
  if (options.own_process_group) setpgid(0, 0);
  // dup2 leaves the new descriptor without close-on-exec, so the duplicates survive execve while
  // the O_CLOEXEC originals are closed by it.
  dup2(err_fd, STDERR_FILENO);
  switch (options.output) {
    case Output::kFile:
    case Output::kPipe:
      dup2(out_fd, STDOUT_FILENO);
      break;
    case Output::kClosed:
      close(STDOUT_FILENO);
      break;
    case Output::kDevFull:
    case Output::kDevNull: {
      const int device =
          open(options.output == Output::kDevFull ? "/dev/full" : "/dev/null", O_WRONLY);
      dup2(device, STDOUT_FILENO);
      break;
    }
    case Output::kNoGrowth:
    case Output::kTenBytes: {
      dup2(out_fd, STDOUT_FILENO);
      // At its default, as a shell leaves it: the program must not be killed by it.
      static_cast<void>(signal(SIGXFSZ, SIG_DFL));
      // kNoGrowth gives 0 bytes and kTenBytes 10; soft and hard limits are equal, so the child
      // cannot raise them.
      const rlim_t size = options.output == Output::kNoGrowth ? 0 : 10;
      const rlimit limit = {size, size};
      setrlimit(RLIMIT_FSIZE, &limit);
      break;
    }
  }
  // Because it comes after the dup2 calls, this close wins even for descriptor 1 or 2.
  if (options.closed_descriptor >= 0) close(options.closed_descriptor);
  if (options.blocked_signal != 0) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, options.blocked_signal);
    // The signal mask is inherited across execve, so the program starts with the signal blocked.
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
  }
  // Descriptors this process got from its own parent (ctest's among them) would count against
  // the child's limit.
  if (options.most_descriptors > 0) {
    // Closes every descriptor above 2, including the originals of out_fd and err_fd, which are
    // already duplicated onto 1 and 2.
    close_range(STDERR_FILENO + 1, ~0U, 0);
    const rlim_t most = static_cast<rlim_t>(options.most_descriptors);
    const rlimit limit = {most, most};
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  if (options.most_kib > 0) {
    // For example, most_kib 65536 limits the address space to 67108864 bytes.
    const rlim_t most = static_cast<rlim_t>(options.most_kib) * 1024;
    const rlimit limit = {most, most};
    setrlimit(RLIMIT_AS, &limit);
  }
  // Only root needs to step down for file permissions to hold.
  if (options.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
    _exit(126);
  }
  execve(options.program.c_str(), argv, envp);
  _exit(127);
}

// Reads both pipes until every writer has closed them, or until the seconds allowed have passed;
// false then. A pipe of -1 is none.
bool ReadUntilClosed(int err_pipe, std::string* err, int out_pipe, std::string* out,
                     int seconds_allowed) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds_allowed);
  pollfd pipes[2] = {{err_pipe, POLLIN, 0}, {out_pipe, POLLIN, 0}};
  std::string* const texts[2] = {err, out};
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    int wait_ms = -1;
    // With seconds_allowed zero or below there is no deadline, and poll waits indefinitely.
    if (seconds_allowed > 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      wait_ms = static_cast<int>(left);
    }
    // poll() passes over a negative descriptor: a pipe that has closed.
    const int ready = poll(pipes, 2, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw std::runtime_error("poll failed");
    if (ready == 0) return false;
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char bytes[4096];
      const ssize_t count = read(pipes[i].fd, bytes, sizeof bytes);
      // End of file or a read error retires that pipe, so the loop ends once both pipes are
      // retired.
      if (count <= 0) {
        pipes[i].fd = -1;
      } else {
        texts[i]->append(bytes, static_cast<std::size_t>(count));
      }
    }
  }
  return true;
}

}  // namespace

RunResult RunProgram(const RunOptions& options) {
  char out_template[] = "/tmp/quintrel-run-XXXXXX";
  if (mkdtemp(out_template) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string scratch = out_template;
  const std::string out_path = scratch + "/out";
  int out_pipe[2] = {-1, -1};
  // Every mode but kPipe creates the capture file, even those whose child never writes to it.
  if (options.output == Output::kPipe && pipe2(out_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const int out_fd = options.output == Output::kPipe ? out_pipe[1] : CreateCapture(out_path);
  // Standard error through a pipe: a file size limit on the child must not cut its report.
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  std::vector<std::string> words = {options.argv0};
  words.insert(words.end(), options.args.begin(), options.args.end());
  const std::vector<char*> argv = NullTerminated(words);
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  const std::vector<char*> envp = NullTerminated(environment);

  const std::vector<std::string> directory_components = Components(options.directory);
  const pid_t child = fork();
  if (child == 0) {
    StartChild(options, argv.data(), envp.data(), out_fd, err_pipe[1], directory_components);
  }
  // The parent must drop its write ends, or the reads below would never see end of file.
  close(out_fd);
  close(err_pipe[1]);
  RunResult result;
  result.timed_out =
      !ReadUntilClosed(err_pipe[0], &result.err, out_pipe[0], &result.out, options.seconds_allowed);
  // A negative pid sends SIGKILL to the whole process group that the child made with setpgid.
  if (result.timed_out) kill(options.own_process_group ? -child : child, SIGKILL);
  close(err_pipe[0]);
  if (out_pipe[0] >= 0) close(out_pipe[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }

  // File output is read only now, once the child has ended and its writes are complete.
  if (options.output != Output::kPipe) result.out = ReadAll(out_path);
  // A child ended by a signal, including the timeout's SIGKILL, reports -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  unlink(out_path.c_str());
  rmdir(scratch.c_str());
  return result;
}
