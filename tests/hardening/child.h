// Running a piece of a test in a child process: guarded by a time limit (a call that hangs
// fails the test instead of stalling the suite) and measured (the child's peak memory).
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

struct ChildResult {
  bool finished = false;  // ended by itself, not by the time limit
  int exitCode = -1;      // when it exited
  int signal = 0;         // when a signal ended it
  long maxRssKb = 0;      // peak resident memory
};

// Runs body() in a child that exits with its result (0..255). The child is killed after
// `seconds`.
inline ChildResult RunInChild(const std::function<int()>& body, unsigned seconds) {
  ChildResult r;
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(seconds);  // SIGALRM ends the child (and survives an exec)
    _exit(body() & 0xFF);
  }
  if (pid < 0) return r;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return r;
  r.maxRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    r.finished = true;
    r.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.signal = WTERMSIG(status);
    r.finished = r.signal != SIGALRM;
  }
  return r;
}
