#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "authoring/lsp_server.h"

namespace candil {
namespace {

std::string Framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Runs the server on `input`, the editor's end closed after it; what it wrote and its status.
std::pair<std::string, int> Serve(const std::string& input) {
  int to_server[2], from_server[2];
  if (pipe(to_server) != 0 || pipe(from_server) != 0) return {"no pipe", -1};
  std::thread writer([&] {
    std::size_t done = 0;
    while (done < input.size()) {
      const ssize_t n = write(to_server[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(to_server[1]);
  });
  std::string output;
  std::thread reader([&] {
    char chunk[4096];
    ssize_t n;
    while ((n = read(from_server[0], chunk, sizeof chunk)) > 0) output.append(chunk, n);
  });
  const int status = RunLanguageServer(to_server[0], from_server[1]);
  close(from_server[1]);
  writer.join();
  reader.join();
  close(to_server[0]);
  close(from_server[0]);
  return {output, status};
}

TEST(LanguageServerTransportTest, JunkGetsAnErrorAndTheServerGoesOn) {
  const std::string exit = Framed(R"({"jsonrpc":"2.0","method":"exit"})");
  const std::string cases[] = {
      Framed("{not json"), Framed(std::string(100000, '[') + std::string(100000, ']')),
      Framed("\"\xFF\xFE\""),                  // a string that is no UTF-8
      "Content-Length: 999999999999\r\n\r\n",  // larger than any buffer: the end comes first
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const auto [output, status] = Serve(cases[i] + exit);
    EXPECT_NE(output.find("-32700"), std::string::npos) << i << ": " << output;
    EXPECT_EQ(status, 1) << i;  // exit without shutdown
  }
  EXPECT_EQ(Serve(cases[3]).second, 1);
}

TEST(LanguageServerTransportTest, ShutdownThenExitEndsWithStatusZero) {
  const std::string root = "file://" CANDIL_SOURCE_DIR "/examples/candil";
  const std::string exit = Framed(R"({"jsonrpc":"2.0","method":"exit"})");
  const std::string shutdown = Framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
  EXPECT_EQ(Serve(Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":")" +
                         root + R"("}})") +
                  shutdown + exit)
                .second,
            0);
  // No folder named at initialize: an error, so the shutdown is refused too.
  const auto [output, status] = Serve(
      Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") + shutdown + exit);
  EXPECT_NE(output.find("-32602"), std::string::npos);
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace candil
