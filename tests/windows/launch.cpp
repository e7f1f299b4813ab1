// Starts a program with a command line read from a file in UTF-8, so that a program in the UTF-8
// code page sees in GetCommandLineA exactly the bytes that a test wrote; the standard handles are
// inherited and the program's exit code is returned. Its own arguments are taken in UTF-16, so
// that a program or a file named in any script is found. With --hold FILE, FILE is first opened
// for writing, as by another process that holds it. With --full-nowait-output, the program's
// standard output is a non-blocking pipe that is already full and that nobody reads. With
// --try-writing SIGN FILE, once the file SIGN exists (the test makes it when the program has
// FILE open), another writer tries to open FILE, again and again, for as long as the program
// runs, and says on standard error how often it was refused. A program still running after 20
// seconds is ended with exit code 124; one that could not be started, after a few tries, gives
// 123.
//
//   launch [--full-nowait-output] [--hold FILE] [--try-writing SIGN FILE] PROGRAM
//          COMMAND-LINE-FILE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The exit code that says the program was never started: the harness's failure, not its answer.
constexpr int kCannotStart = 123;

bool ReadWholeFile(const wchar_t* name, std::string* bytes) {
  std::FILE* file = _wfopen(name, L"rb");
  if (file == nullptr) return false;
  char block[4096];
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) bytes->append(block, count);
  std::fclose(file);
  return true;
}

HANDLE OpenForWriting(const wchar_t* name) {
  return CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Waits for the process as a writer that keeps trying to open the file would, from the moment
// the sign appears: every refusal for want of sharing is counted; an open that succeeds is
// closed again without writing. A writer that tried before the program's open could make that
// open fail instead.
DWORD WaitTryingToWrite(HANDLE process, DWORD milliseconds, const wchar_t* sign,
                        const wchar_t* name) {
  unsigned refused = 0;
  DWORD waited;
  const DWORD started = GetTickCount();
  while ((waited = WaitForSingleObject(process, 0)) == WAIT_TIMEOUT &&
         GetTickCount() - started < milliseconds) {
    if (GetFileAttributesW(sign) == INVALID_FILE_ATTRIBUTES) continue;
    const HANDLE writer = OpenForWriting(name);
    if (writer != INVALID_HANDLE_VALUE) {
      CloseHandle(writer);
    } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
      ++refused;
    }
  }
  std::fprintf(stderr, "launch: a writer was refused %u times\n", refused);
  return waited;
}

std::wstring FromUtf8(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

// A pipe whose writes return at once, taking nothing once its buffer is full.
bool MakeFullNowaitPipe(HANDLE* write_end) {
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE read_end = nullptr;
  if (!CreatePipe(&read_end, write_end, &inheritable, 1)) return false;
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  if (!SetNamedPipeHandleState(*write_end, &mode, nullptr, nullptr)) return false;
  char filler[512] = {};
  DWORD written = 1;
  for (int i = 0; i < 100000 && written > 0; ++i) {
    if (!WriteFile(*write_end, filler, sizeof filler, &written, nullptr)) return false;
  }
  return written == 0;  // the read end stays open, and unread
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int next = 1;
  HANDLE held = INVALID_HANDLE_VALUE;
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (argc > next + 1 && std::wstring(argv[next]) == L"--full-nowait-output") {
    if (!MakeFullNowaitPipe(&output)) {
      std::fprintf(stderr, "launch: cannot make a full non-blocking pipe: %lu\n", GetLastError());
      return 119;
    }
    ++next;
  }
  if (argc > next + 2 && std::wstring(argv[next]) == L"--hold") {
    held = OpenForWriting(argv[next + 1]);
    if (held == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "launch: cannot hold %ls: %lu\n", argv[next + 1], GetLastError());
      return 120;
    }
    next += 2;
  }
  const wchar_t* sign = nullptr;
  const wchar_t* written = nullptr;
  if (argc > next + 3 && std::wstring(argv[next]) == L"--try-writing") {
    sign = argv[next + 1];
    written = argv[next + 2];
    next += 3;
  }
  if (argc - next != 2) {
    std::fprintf(stderr,
                 "usage: launch [--full-nowait-output] [--hold FILE] [--try-writing SIGN FILE] "
                 "PROGRAM COMMAND-LINE-FILE\n");
    return 121;
  }
  std::string command_line;
  if (!ReadWholeFile(argv[next + 1], &command_line)) {
    std::fprintf(stderr, "launch: cannot read %ls\n", argv[next + 1]);
    return 122;
  }

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  // Under load Wine may refuse a start for want of its own resources (error 1359): the start is
  // the harness's, and tried again before it is told as the harness's failure.
  constexpr int kStartTries = 5;
  for (int tried = 1;; ++tried) {
    std::wstring wide_line = FromUtf8(command_line) + L'\0';
    if (CreateProcessW(argv[next], &wide_line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
      break;
    }
    if (tried == kStartTries) {
      std::fprintf(stderr, "launch: cannot start %ls: %lu\n", argv[next], GetLastError());
      return kCannotStart;
    }
    Sleep(static_cast<DWORD>(200 * tried));
  }
  DWORD exit_code = 125;
  constexpr DWORD kMostMilliseconds = 20000;
  const DWORD waited = written != nullptr
                           ? WaitTryingToWrite(process.hProcess, kMostMilliseconds, sign, written)
                           : WaitForSingleObject(process.hProcess, kMostMilliseconds);
  if (waited == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 124);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  return static_cast<int>(exit_code);
}
