/*
 * Runs a program in a child process and reports how it ended. The pid from start_program goes to
 * one of the two waiting functions, once, since waiting reaps the child.
 */
#include "tests/robustness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace robustness {

pid_t start_program(const std::string& program, const std::vector<std::string>& args,
                    const std::string& out_file, const std::string& err_file,
                    rlim_t address_space) {
  // Built before the fork because it allocates; argv points into these strings, so they must not
  // change afterwards.
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only calls that allocate nothing between fork and exec. The signals that
  // stop a run have their default action, whatever the test runner set.
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
  // A blocked signal mask survives exec, so it is emptied here.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Soft and hard limit are equal, so an unprivileged child cannot raise it again. Failed setup
  // exits with 126, failed exec with 127.
  const struct rlimit limit = {address_space, address_space};
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
      ::setrlimit(RLIMIT_AS, &limit) != 0) {
    ::_exit(126);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// A pid of -1 must not reach waitpid, which would wait for any child.
int wait_status(pid_t pid) {
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// A child killed by a signal gives -1.
int exit_status(pid_t pid) {
  const int status = wait_status(pid);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace robustness
