/* Preloaded into Wine by scripts/test-windows.sh to hold a save in the middle: when a file
 * whose name contains $SLOW_SYNC_MATCH is synced (the temporary of a save, written and not
 * yet put in place), the file named $SLOW_SYNC_MARK is created (with the process's id in
 * $SLOW_SYNC_MARK.pid) and the sync waits ten seconds, long enough for the test to kill the
 * program right there. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void hold_if_matching(int fd) {
  const char* match = getenv("SLOW_SYNC_MATCH");
  const char* mark = getenv("SLOW_SYNC_MARK");
  if (!match || !*match || !mark || !*mark) return;
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return;
  target[n] = 0;
  if (!strstr(target, match)) return;
  const int m = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (m >= 0) {
    (void)write(m, target, (size_t)n);
    close(m);
  }
  /* The process held, for a test that kills it alone: MARK.pid. */
  char pidPath[4096], pid[32];
  snprintf(pidPath, sizeof pidPath, "%s.pid", mark);
  const int p = open(pidPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (p >= 0) {
    (void)write(p, pid, (size_t)snprintf(pid, sizeof pid, "%d\n", (int)getpid()));
    close(p);
  }
  sleep(10);
}

int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  hold_if_matching(fd);
  return real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  hold_if_matching(fd);
  return real(fd);
}
