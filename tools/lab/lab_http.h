// The HTTP side of the lab server: connections, their deadlines, the
// reading and writing of requests and answers (Boost.Beast on Boost.Asio,
// the same code on Linux and Windows), and a table of routes, each a
// handler that sees one request and fills one answer. A handler knows
// nothing of sockets or of the HTTP library: it takes a Request and fills a
// Response, on a thread of the handlers' pool, never on the network's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lab {

// One request as a handler sees it.
struct Request {
  std::string method;  // "GET", "POST", ...
  std::string path;    // %-decoded, without the query
  std::string body;
  std::string remote_addr;
  // The route's groups: matches[0] the whole path, matches[1] the first
  // bracketed part of its pattern, and so on.
  std::vector<std::string> matches;
  // The header fields, names in small letters.
  std::multimap<std::string, std::string> headers;
  // The fields of the query, and of a body sent as
  // application/x-www-form-urlencoded.
  std::multimap<std::string, std::string> params;

  // The first header of that name (in any case), "" without one.
  std::string get_header_value(const std::string& name) const;
  bool has_param(const std::string& name) const;
  // The first field of that name, "" without one.
  std::string get_param_value(const std::string& name) const;
};

// The answer a handler fills; 200 with an empty body unless it says more.
struct Response {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  void set_content(std::string bytes, const std::string& contentType);
  // Adds a header (Content-Type and Content-Length are the server's own).
  void set_header(const std::string& name, const std::string& value);
};

using Handler = std::function<void(const Request&, Response&)>;

// A route: the method and a pattern (an ECMAScript regular expression) that
// the whole %-decoded path must match. The first route that matches
// answers; a path no route matches is 404, a known path asked with another
// method 405.
struct Route {
  std::string method;
  std::string pattern;
  Handler handler;
};

struct HttpLimits {
  size_t maxBody = 1 << 20;    // larger: 413 as soon as the head says so
  size_t maxHead = 16 * 1024;  // the request line and every header: 431
  int headSeconds = 5;         // from a connection's first wait to a whole head
  int bodySeconds = 10;        // from the head to the whole body
  int writeSeconds = 10;       // an answer on its way out
  int handlerThreads = 16;     // handlers at once (a record written holds one)
  // Connections read and written: one thread does it on Linux, where a
  // second one only costs the wake-ups between them; wine's one server
  // process answers Windows' calls faster to a few at once.
#ifdef _WIN32
  int networkThreads = 4;
#else
  int networkThreads = 1;
#endif
  int backlog = 1024;  // connections the system holds before they are taken
};

// Why a request was refused before any handler saw it.
enum class Refusal {
  kUnreadable,    // not HTTP, or two Content-Length headers that disagree: 400
  kTooLarge,      // a body over the limit, refused as soon as its head says so: 413
  kHeadTooLarge,  // 431
  kTooSlow,       // a request begun and not whole by its deadline: the connection closed
};

// What the server tells its owner.
struct HttpHooks {
  // Before any route: false refuses the request, with `res` as filled
  // (the check of Host and Origin).
  std::function<bool(const Request&, Response&)> admit;
  // A request refused before any handler saw it: the path when known ("" when
  // not), the client's address and why. Gives the text of the answer.
  std::function<std::string(Refusal why, const std::string& path, const std::string& address)>
      refused;
};

class HttpServer {
 public:
  HttpServer(std::vector<Route> routes, HttpLimits limits, HttpHooks hooks);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; false, with the system's reason in `error`, when the
  // address is not this computer's or another program (or another server)
  // holds the port: the port is never shared.
  bool Listen(const std::string& host, int port, std::string& error);
  // The port listened on (the one drawn for port 0).
  int Port() const;
  // Serves until Stop; the handlers running at the stop finish first.
  void Run();
  // From any thread, also before Run.
  void Stop();

  struct State;  // the server's inside, lab_http.cpp's alone

 private:
  std::unique_ptr<State> state_;
};

}  // namespace lab
