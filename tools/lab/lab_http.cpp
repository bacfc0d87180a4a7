#include "lab_http.h"

// Boost 1.74's Asio calls std::exchange without including <utility>, which
// C++20's headers no longer bring in by themselves.
#include <utility>
// clang-format off
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <exception>
#include <optional>
#include <regex>
#include <thread>

#include "lab_query.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace lab {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using beast::error_code;

std::string Request::get_header_value(const std::string& name) const {
  std::string small = name;
  std::transform(small.begin(), small.end(), small.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto it = headers.find(small);
  return it == headers.end() ? std::string() : it->second;
}

bool Request::has_param(const std::string& name) const {
  return params.count(name) > 0;
}

std::string Request::get_param_value(const std::string& name) const {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

void Response::set_content(std::string bytes, const std::string& contentType) {
  body = std::move(bytes);
  set_header("Content-Type", contentType);
}

void Response::set_header(const std::string& name, const std::string& value) {
  if (name == "Content-Type")
    for (auto& h : headers)
      if (h.first == name) {
        h.second = value;
        return;
      }
  headers.emplace_back(name, value);
}

namespace {

struct CompiledRoute {
  std::string method;
  std::regex pattern;
  Handler handler;
};

}  // namespace

struct HttpServer::State {
  std::vector<CompiledRoute> routes;
  HttpLimits limits;
  HttpHooks hooks;
  asio::io_context io;
  asio::strand<asio::io_context::executor_type> acceptStrand{io.get_executor()};
  tcp::acceptor acceptor{acceptStrand};
  asio::steady_timer retry{acceptStrand};
  std::optional<asio::thread_pool> handlers;

  void Accept();
  void Answer(Request& req, Response& res);
  std::string Refused(Refusal why, const std::string& path, const std::string& address) {
    return hooks.refused ? hooks.refused(why, path, address) : std::string("refused");
  }
};

namespace {

// One connection: heads and bodies read under deadlines, each request
// handed to the handlers' pool, its answer written back, then the next.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, HttpServer::State& server)
      : stream_(std::move(socket)), server_(server) {
    error_code ec;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
    if (!ec) address_ = peer.address().to_string();
  }

  void Start() { ReadHead(); }

 private:
  const HttpLimits& Limits() const { return server_.limits; }

  void ReadHead() {
    head_ = false;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(Limits().maxHead));
    parser_->body_limit(Limits().maxBody);
    // One deadline for the whole head, however slowly its bytes come.
    stream_.expires_after(std::chrono::seconds(Limits().headSeconds));
    http::async_read_header(stream_, buffer_, *parser_,
                            beast::bind_front_handler(&Connection::OnHead, shared_from_this()));
  }

  void OnHead(error_code ec, size_t) {
    if (ec) return Failed(ec);
    // A client that waits to be asked for its body (curl, for one) is asked.
    if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
      auto asked = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                      parser_->get().version());
      http::async_write(stream_, *asked, [self = shared_from_this(), asked](error_code ec, size_t) {
        if (ec) return self->Close();
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    stream_.expires_after(std::chrono::seconds(Limits().bodySeconds));
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&Connection::OnRequest, shared_from_this()));
  }

  std::string Target() const {
    if (!parser_) return {};
    const auto target = parser_->get().target();
    return std::string(target.substr(0, std::min<size_t>(target.size(), 200)));
  }

  void Failed(error_code ec) {
    // The client went away (a page closed mid-request among them): nobody
    // to answer, nothing to log.
    if (ec == http::error::end_of_stream || ec == http::error::partial_message ||
        ec == asio::error::eof || ec == asio::error::operation_aborted ||
        ec == asio::error::connection_reset) {
      return Close();
    }
    if (ec == beast::error::timeout) {
      // A connection kept open and silent is a browser's; one that began a
      // request and did not finish it in time is refused.
      if (parser_ && parser_->got_some()) server_.Refused(Refusal::kTooSlow, Target(), address_);
      return Close();
    }
    if (ec == http::error::body_limit)
      return Refuse(413, server_.Refused(Refusal::kTooLarge, Target(), address_));
    if (ec == http::error::header_limit)
      return Refuse(431, server_.Refused(Refusal::kHeadTooLarge, "", address_));
    Refuse(400, server_.Refused(Refusal::kUnreadable, "", address_));
  }

  void OnRequest(error_code ec, size_t) {
    if (ec) return Failed(ec);
    http::request<http::string_body> message = parser_->release();
    parser_.reset();
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    auto req = std::make_shared<Request>();
    req->method = std::string(message.method_string());
    head_ = req->method == "HEAD";
    const std::string target(message.target());
    const size_t query = target.find('?');
    if (!PercentDecode(target.substr(0, query), false, req->path) || req->path.empty() ||
        req->path[0] != '/') {
      return Refuse(400, server_.Refused(Refusal::kUnreadable, "", address_));
    }
    if (query != std::string::npos) AddQueryFields(target.substr(query + 1), req->params);
    for (const auto& field : message) {
      std::string name(field.name_string());
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      req->headers.emplace(std::move(name), std::string(field.value()));
    }
    req->body = std::move(message.body());
    if (req->get_header_value("content-type").rfind("application/x-www-form-urlencoded", 0) == 0)
      AddQueryFields(req->body, req->params);
    req->remote_addr = address_;
    // While a handler works, the connection waits without a deadline of its
    // own: the handler's time is the server's, not the client's.
    stream_.expires_never();
    asio::post(*server_.handlers, [self = shared_from_this(), req] {
      auto res = std::make_shared<Response>();
      try {
        self->server_.Answer(*req, *res);
      } catch (const std::exception& e) {
        *res = Response();
        res->status = 500;
        res->set_content(std::string("the server failed: ") + e.what() + "\n",
                         "text/plain; charset=utf-8");
      }
      asio::post(self->stream_.get_executor(), [self, res] { self->Write(*res); });
    });
  }

  void Write(const Response& res) {
    answer_ = {};
    answer_.version(version_);
    answer_.result(static_cast<unsigned>(res.status));
    for (const auto& [name, value] : res.headers) answer_.insert(name, value);
    answer_.keep_alive(keepAlive_);
    if (head_) {
      // The head of the answer to a GET, without its body.
      answer_.content_length(res.body.size());
    } else {
      answer_.body() = res.body;
      answer_.prepare_payload();
    }
    stream_.expires_after(std::chrono::seconds(Limits().writeSeconds));
    http::async_write(stream_, answer_,
                      beast::bind_front_handler(&Connection::OnWrite, shared_from_this()));
  }

  void OnWrite(error_code ec, size_t) {
    if (ec) return Close();
    if (closing_ || !keepAlive_) return Finish();
    ReadHead();
  }

  // A refusal before any handler: the reason, then the end of the
  // connection.
  void Refuse(int status, const std::string& reason) {
    closing_ = true;
    keepAlive_ = false;
    if (version_ == 0) version_ = 11;
    Response res;
    res.status = status;
    res.set_content(reason + "\n", "text/plain; charset=utf-8");
    Write(res);
  }

  // The answer is out: the sending side closed, and what the client still
  // sends (the rest of a body refused) read and dropped for a moment, so
  // that the client reads the answer instead of a reset connection.
  void Finish() {
    error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return Close();
    stream_.expires_after(std::chrono::seconds(2));
    scratch_.resize(16 * 1024);
    Drain();
  }

  void Drain() {
    stream_.async_read_some(asio::buffer(scratch_),
                            [self = shared_from_this()](error_code ec, size_t n) {
                              self->drained_ += n;
                              if (ec || self->drained_ > (1u << 20)) return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    error_code ec;
    stream_.socket().close(ec);
  }

  beast::tcp_stream stream_;
  HttpServer::State& server_;
  std::string address_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> answer_;
  unsigned version_ = 11;
  bool keepAlive_ = false;
  bool closing_ = false;
  bool head_ = false;  // a HEAD request: the answer's head only
  size_t drained_ = 0;
  std::vector<char> scratch_;  // what is read to be dropped, only then
};

}  // namespace

void HttpServer::State::Accept() {
  acceptor.async_accept(asio::make_strand(io), [this](error_code ec, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (ec) {
      // Out of files or memory for a moment: try again shortly, never in a
      // tight loop; the connections wait in the backlog meanwhile.
      retry.expires_after(std::chrono::milliseconds(100));
      retry.async_wait([this](error_code) { Accept(); });
      return;
    }
    std::make_shared<Connection>(std::move(socket), *this)->Start();
    Accept();
  });
}

void HttpServer::State::Answer(Request& req, Response& res) {
  if (hooks.admit && !hooks.admit(req, res)) return;
  bool pathKnown = false;
  for (const CompiledRoute& route : routes) {
    std::smatch m;
    if (!std::regex_match(req.path, m, route.pattern)) continue;
    pathKnown = true;
    if (route.method != (req.method == "HEAD" ? "GET" : req.method)) continue;
    req.matches.assign(m.begin(), m.end());
    route.handler(req, res);
    return;
  }
  res.status = pathKnown ? 405 : 404;
  res.set_content(pathKnown ? "not a method of this address\n" : "no such page\n",
                  "text/plain; charset=utf-8");
}

HttpServer::HttpServer(std::vector<Route> routes, HttpLimits limits, HttpHooks hooks)
    : state_(std::make_unique<State>()) {
  for (Route& r : routes)
    state_->routes.push_back({r.method, std::regex(r.pattern), std::move(r.handler)});
  state_->limits = limits;
  state_->hooks = std::move(hooks);
  state_->handlers.emplace(static_cast<size_t>(std::max(1, limits.handlerThreads)));
}

HttpServer::~HttpServer() {
  if (state_->handlers) state_->handlers->join();
}

bool HttpServer::Listen(const std::string& host, int port, std::string& error) {
  State& s = *state_;
  error_code ec;
  tcp::endpoint endpoint;
  const asio::ip::address address = asio::ip::make_address(host, ec);
  if (!ec) {
    endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
  } else {
    // A name ("localhost"): its first address.
    tcp::resolver resolver(s.io);
    const auto found = resolver.resolve(host, std::to_string(port), ec);
    if (ec || found.empty()) {
      error = ec ? ec.message() : "no such address";
      return false;
    }
    endpoint = found.begin()->endpoint();
  }
  s.acceptor.open(endpoint.protocol(), ec);
  if (!ec) {
#ifdef _WIN32
    // No other program may bind the port while the server holds it, not
    // even one that asks to share it.
    BOOL exclusive = TRUE;
    if (::setsockopt(s.acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                     reinterpret_cast<const char*>(&exclusive), sizeof exclusive) != 0)
      ec = error_code(::WSAGetLastError(), asio::error::get_system_category());
#else
    // A server started again at once binds past the last run's closing
    // connections; a second listener of the port is still refused, since
    // the port is never shared (no SO_REUSEPORT).
    s.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
#endif
  }
  if (!ec) s.acceptor.bind(endpoint, ec);
  if (!ec) s.acceptor.listen(s.limits.backlog, ec);
  if (ec) {
    error = ec.message();
    error_code ignored;
    s.acceptor.close(ignored);
    return false;
  }
  return true;
}

int HttpServer::Port() const {
  error_code ec;
  const tcp::endpoint e = state_->acceptor.local_endpoint(ec);
  return ec ? 0 : e.port();
}

void HttpServer::Run() {
  State& s = *state_;
  asio::post(s.acceptStrand, [&s] { s.Accept(); });
  std::vector<std::thread> more;
  for (int i = 1; i < s.limits.networkThreads; ++i) more.emplace_back([&s] { s.io.run(); });
  s.io.run();
  for (std::thread& t : more) t.join();
  // The handlers still at work (a record being written) finish.
  s.handlers->join();
}

void HttpServer::Stop() {
  State& s = *state_;
  asio::post(s.acceptStrand, [&s] {
    error_code ignored;
    s.acceptor.close(ignored);
    s.retry.cancel();
    s.io.stop();
  });
}

}  // namespace lab
