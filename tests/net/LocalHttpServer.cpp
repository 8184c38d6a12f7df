/*
 * An accept thread polls the listening socket and a wake pipe, and gives each accepted connection
 * a thread of its own that reads one request, records it and sends the reply stored for its path.
 * Replies, records and the released flag are shared between those threads and the test under
 * mutex_. One condition variable wakes both hung and trickling replies, on release as well as on
 * stop. A request is recorded before its answer goes out, so a client that has its answer can rely
 * on the counters.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

std::string pathOf(const std::string& target) {
    const size_t q = target.find('?');
    return q == std::string::npos ? target : target.substr(0, q);
}

// A status outside the list still gets a valid status line: 204 is sent as "HTTP/1.1 204 Status".
const char* reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a write to a closed connection into an error return; without it SIGPIPE would end the
// whole test process.
void sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += size_t(n);
    }
}

sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = loopback(0);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind/listen");
    // Port 0 let the kernel choose, so the real port is known only by asking the bound socket.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe(wakePipe_) != 0) throw std::runtime_error("pipe");
    // Started last, since acceptLoop uses both the listening socket and the pipe at once.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // Set under the mutex, so a worker between checking its condition and going to sleep
        // cannot miss the notify below.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    const char byte = 1;
    (void)!::write(wakePipe_[1], &byte, 1);
    // The accept thread goes first because it is the one that adds to workers_; after that the
    // list no longer changes. The mutex must not be held here, as workers need it to finish.
    acceptThread_.join();
    for (std::thread& t : workers_) t.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

std::string LocalHttpServer::baseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LocalHttpServer::setReply(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = std::move(reply);
}

void LocalHttpServer::releaseHung() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stays set from here on: a hung reply requested later closes at once.
        released_ = true;
    }
    stopped_.notify_all();
}

std::vector<std::string> LocalHttpServer::requestLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

int LocalHttpServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

std::string LocalHttpServer::lastRequestHead(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = heads_.find(path);
    return it == heads_.end() ? std::string() : it->second;
}

int LocalHttpServer::closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

void LocalHttpServer::acceptLoop() {
    for (;;) {
        // The wait has no time limit, so the pipe is what lets the destructor end it.
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents || stopping_) return;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, size_t(n));
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    const size_t sp1 = line.find(' ');
    // For "GET /s?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4. Without a second space it runs to the end of the line.
    const size_t sp2 = line.find(' ', sp1 + 1);
    const std::string target = sp1 == std::string::npos ? "" : line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string path = pathOf(target);

    Reply reply;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        lines_.push_back(line);
        ++hits_[path];
        heads_[path] = head.substr(0, head.find("\r\n\r\n"));
        auto it = replies_.find(path);
        if (it != replies_.end())
            reply = it->second;
        else
            reply = LocalHttpServer::reply(404, "not found");
        if (reply.hang) {
            // Waiting gives up the mutex, so other requests are served while this one hangs.
            stopped_.wait(lock, [this] { return stopping_.load() || released_; });
            ::close(fd);
            return;
        }
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    const long length = reply.announcedLength >= 0 ? reply.announcedLength : long(reply.body.size());
    if (reply.announcedLength != -2) out += "Content-Length: " + std::to_string(length) + "\r\n";
    for (const std::string& h : reply.headers) out += h + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (reply.trickleBytes == 0) {
        sendAll(fd, out + reply.body);
    } else {
        sendAll(fd, out);
        // The wait comes before each piece. A body of 10 bytes with trickleBytes 4 goes out as 4,
        // 4 and 2.
        for (size_t done = 0; done < reply.body.size(); done += reply.trickleBytes) {
            bool stop = false, release = false;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                stopped_.wait_for(lock, std::chrono::milliseconds(reply.trickleMs),
                                  [this] { return stopping_.load() || released_; });
                stop = stopping_;
                release = released_;
            }
            if (stop) break;
            if (release) {
                sendAll(fd, reply.body.substr(done));
                break;
            }
            sendAll(fd, reply.body.substr(done, reply.trickleBytes));
        }
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}
