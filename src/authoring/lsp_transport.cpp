/*
 * Runs the language server over two file descriptors, one message after another. RunLanguageServer
 * takes a body from the Channel, checks its size, its nesting and its JSON, and hands the parsed
 * message to the server, which sends its own messages through the same Channel by a callback. The
 * Channel does the framing: header lines, a blank line, then as many bytes as Content-Length said.
 * A body that fails a check is answered with an error and the loop goes on, but lost framing or
 * the end of input ends it with status 1.
 */
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "authoring/lsp_server.h"
#include "core/folder_tree.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// A message larger than this is read and dropped: it is no editor's buffer.
constexpr std::size_t kMaxMessage = std::size_t{256} << 20;
constexpr std::size_t kMaxHeaderLine = 8192;

class Channel {
 public:
  Channel(int in, int out) : in_(in), out_(out) {}

  // Whether bytes of another message are waiting (in the buffer or on the descriptor).
  bool Waiting() {
    // One read may bring several messages; the descriptor then has nothing to show although a
    // message is waiting here.
    if (start_ < buffer_.size()) return true;
    pollfd poll_fd{in_, POLLIN, 0};
    // The timeout of 0 asks without blocking. A hang-up counts as waiting too, so Next gets to see
    // the end of input.
    return ::poll(&poll_fd, 1, 0) > 0;
  }

  // The next message's body; nullopt at the end of input or when the framing is lost.
  std::optional<std::string> Next(bool& too_large) {
    too_large = false;
    std::size_t length = 0;
    bool have_length = false;
    while (true) {
      std::optional<std::string> line = Line();
      if (!line) return std::nullopt;
      if (line->empty()) {
        if (have_length) break;
        continue;  // blank lines between messages
      }
      constexpr std::string_view kLength = "content-length:";
      std::string lower;
      for (char c : *line) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (lower.starts_with(kLength)) {
        const std::string number = lower.substr(kLength.size());
        // strtoull skips the blank after the colon, so " 42" gives 42. It sets errno only on
        // failure, hence the reset before it. Without a usable length the body's end is unknown,
        // and so is the next header's place.
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(number.c_str(), &end, 10);
        if (errno != 0 || end == number.c_str()) return std::nullopt;
        length = static_cast<std::size_t>(value);
        have_length = true;
      }
    }
    if (length > kMaxMessage) {
      too_large = true;
      // The body is still read to its end, so that the next header is looked for where it begins.
      if (!Skip(length)) return std::nullopt;
      return std::string();
    }
    std::string body;
    if (!Take(length, body)) return std::nullopt;
    return body;
  }

  void Write(const std::string& body) {
    const std::string message =
        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // A write that fails means the editor is gone; its exit ends the loop.
    WriteAllBytes(out_, message);
  }

 private:
  bool Fill() {
    if (start_ > 0 && start_ == buffer_.size()) {
      buffer_.clear();
      start_ = 0;
    }
    char chunk[65536];
    while (true) {
      const ssize_t n = ::read(in_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
  }
  // Gives the line without its CR LF. The search starts again at start_ after each Fill, so a CR
  // and LF that came in two reads are still found together.
  std::optional<std::string> Line() {
    while (true) {
      const std::size_t end = buffer_.find("\r\n", start_);
      if (end != std::string::npos) {
        std::string line = buffer_.substr(start_, end - start_);
        start_ = end + 2;
        return line;
      }
      if (buffer_.size() - start_ > kMaxHeaderLine) return std::nullopt;
      if (!Fill()) return std::nullopt;
    }
  }
  bool Take(std::size_t length, std::string& body) {
    while (buffer_.size() - start_ < length) {
      if (!Fill()) return false;
    }
    body = buffer_.substr(start_, length);
    start_ += length;
    // The used front is cut off only beyond 1 MiB, so that small messages do not each move the
    // rest of the buffer.
    if (start_ > (1 << 20)) {
      buffer_.erase(0, start_);
      start_ = 0;
    }
    return true;
  }
  // Uses up what is buffered before each read, and Fill then empties the buffer, so a huge body is
  // never held whole.
  bool Skip(std::size_t length) {
    while (length > 0) {
      if (start_ == buffer_.size() && !Fill()) return false;
      const std::size_t n = std::min(length, buffer_.size() - start_);
      start_ += n;
      length -= n;
    }
    return true;
  }

  int in_, out_;
  std::string buffer_;
  // Bytes from here on are read but not yet handed out; it never passes buffer_.size().
  std::size_t start_ = 0;
};

// How deeply arrays and objects nest in a message, outside its strings: a message nested
// thousands deep is no editor's, and copying it would use the stack up.
std::size_t NestingOf(const std::string& body) {
  // Works on the raw text, before any parsing: [{"a":"[["}] gives 2, as the brackets in the string
  // do not count.
  std::size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (in_string) {
      if (c == '\\') {
        // Passes over the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

constexpr std::size_t kMaxNesting = 256;

}  // namespace

int RunLanguageServer(int in, int out, std::function<void(const std::filesystem::path&)> rooted) {
  Channel channel(in, out);
  LanguageServer server([&channel](const Json& message) {
    // With `replace`, bytes that are no UTF-8 go out as U+FFFD; the default handler would throw.
    channel.Write(message.dump(-1, ' ', false, Json::error_handler_t::replace));
  });
  server.WhenRooted(std::move(rooted));
  while (!server.exited()) {
    // Idle work comes before the read that may block, and only when no message would be kept
    // waiting by it.
    if (!channel.Waiting()) server.Idle();
    bool too_large = false;
    std::optional<std::string> body = channel.Next(too_large);
    if (!body) {
      std::fputs((Tr("candil --lsp: the editor's messages ended") + "\n").c_str(), stderr);
      return 1;
    }
    Json message;
    std::string fault;
    if (too_large) {
      fault = Tr("the message is too large");
    } else if (NestingOf(*body) > kMaxNesting) {
      fault = Tr("the message nests too deeply");
    } else {
      message = Json::parse(*body, nullptr, false);
      if (message.is_discarded()) fault = Tr("the message is no JSON");
    }
    if (!fault.empty()) {
      // The id is null because that of an unparsed message is not known.
      channel.Write(Json{{"jsonrpc", "2.0"},
                         {"id", nullptr},
                         {"error", {{"code", LspError::kParseError}, {"message", fault}}}}
                        .dump());
      continue;
    }
    server.Handle(message);
  }
  return server.exit_status();
}

}  // namespace candil
