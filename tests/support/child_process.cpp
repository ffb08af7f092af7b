/*
 * Runs a test body in a forked child and brings its text back through a pipe, with the exit status
 * telling how the child ended. The memory-limited variant wraps the body so that the limit is set
 * inside the child, after the fork.
 */
#include "support/child_process.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The current address-space size, from /proc/self/status ("VmSize: <n> kB").
std::size_t addressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        // Skips the rest of the line, so that the next token read is again a key.
        status.ignore(4096, '\n');
    }
    return 0;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may accept only part of the text, so the loop goes on from what was taken.
        const ssize_t count = write(fd, text.data() + done, text.size() - done);
        if (count <= 0) {
            return;
        }
        done += static_cast<std::size_t>(count);
    }
}

[[noreturn]] void runChild(int fd, const std::function<std::string()>& body) {
    int code = 0;
    std::string report;
    try {
        report = body();
    } catch (const std::exception& error) {
        report = error.what();
        code = 3;
    } catch (...) {
        code = 3;
    }
    writeAll(fd, report);
    close(fd);
    // Leaves without running the test framework's exit handlers.
    _exit(code);
}

} // namespace

bool memoryLimitsApply() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

ChildOutcome runInChildProcess(const std::function<std::string()>& body) {
    ChildOutcome outcome;
    int channel[2];
    if (pipe(channel) != 0) {
        return outcome;
    }
    // Output still buffered at the fork would be copied into the child and could appear twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        runChild(channel[1], body);
    }
    // The read below ends only when no write end is open, this process's own included.
    close(channel[1]);
    char buffer[4096];
    ssize_t count = 0;
    // Drained before waitpid: a child whose report exceeds the pipe's capacity blocks in write
    // until someone reads, so waiting first would hang both.
    while ((count = read(channel[0], buffer, sizeof buffer)) > 0) {
        outcome.report.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return outcome;
    }
    outcome.exitedNormally = WIFEXITED(status);
    outcome.exitCode = outcome.exitedNormally ? WEXITSTATUS(status) : -1;
    return outcome;
}

ChildOutcome runWithMemoryLimit(std::size_t extraBytes, const std::function<std::string()>& body) {
    return runInChildProcess([extraBytes, &body] {
        // Memory the test process freed before stays in the heap and would serve the body
        // without new address space; with a fixed mmap threshold every large block needs a new
        // mapping.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        const rlim_t limit = addressSpaceBytes() + extraBytes;
        const rlimit bounded{limit, limit};
        if (setrlimit(RLIMIT_AS, &bounded) != 0) {
            // Code 2 tells a limit that could not be set from an exception in the body, which
            // gives 3.
            _exit(2);
        }
        return body();
    });
}
