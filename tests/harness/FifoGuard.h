#pragma once
// Runs a read that must not block on a FIFO nobody writes. Should it block anyway, the FIFO is
// opened for writing (and closed again), which releases it, and the answer is false: a broken
// build fails its test instead of hanging the suite.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace harness {

template <class Read>
bool returnsWithoutAWriter(const std::string& fifo, Read read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
}

}  // namespace harness
