// The web view's server on Boost.Beast: one thread runs every connection through the network
// library's event loop, so it sleeps in one wait while nothing comes in.
#include "platform/web/server.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <utility>  // before Asio, whose awaitable.hpp uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/web/access.h"
#include "platform/web/page.h"
#include "platform/web/protocol.h"

namespace vantro::platform::web {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using Respond = std::function<void(Response)>;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kWrongPasswordDelay = std::chrono::seconds(1);
constexpr auto kRequestTimeout = std::chrono::seconds(30);
constexpr long kMostConnections = 64;
// 4 << 20 is 4194304 bytes, counted per browser in Viewer::queued_bytes_.
constexpr size_t kMostQueuedBytes = 4 << 20;  // a slower browser skips to a whole page
constexpr size_t kMostWaitingKeys = 256;
constexpr int kMostWaitingFailures = 16;
constexpr size_t kMostWaitingRequests = 8;
constexpr size_t kLargestHeader = 8 * 1024;
constexpr size_t kLargestBody = 4 * 1024;

constexpr std::string_view kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

// A header's text as the standard library's view.
std::string_view Text(beast::string_view text) {
  return {text.data(), text.size()};
}

// The host part of a Host header ("localhost:8080" -> "localhost", "[::1]:80" -> "::1").
std::string_view HostName(std::string_view header) {
  // An IPv6 address holds colons itself, so it is cut at the bracket and not at the first colon.
  // An opening bracket that is never closed gives an empty name. Without a port, find returns npos
  // and the whole header is the name.
  if (!header.empty() && header.front() == '[') {
    const size_t close = header.find(']');
    return close == std::string_view::npos ? std::string_view() : header.substr(1, close - 1);
  }
  return header.substr(0, header.find(':'));
}

class Core;

// One browser's WebSocket: what it sends goes to the core, what the core sends waits in a
// queue written one message at a time.
class Viewer : public std::enable_shared_from_this<Viewer> {
 public:
  Viewer(tcp::socket socket, Core& core, Role role, std::shared_ptr<int> ticket)
      : ws_(std::move(socket)), core_(core), role_(role), ticket_(std::move(ticket)) {}
  void Start(Request request);
  // Queues a message.  Frames beyond the queue's limit are dropped, and the browser gets a
  // whole page next.
  void Send(std::shared_ptr<const std::string> message, bool binary, bool frame);
  Role role() const { return role_; }
  // Set while the browser lacks a page that changes could be laid over. OnFrame then sends it the
  // whole page in place of the changed rectangles.
  bool need_whole = true;

 private:
  struct Outgoing {
    std::shared_ptr<const std::string> data;
    bool binary;
    bool frame;
  };
  void Read();
  void Write();

  websocket::stream<beast::tcp_stream> ws_;
  Core& core_;
  Role role_;
  // Held just for its reference count, which Core::connections() reads; it is given back when the
  // viewer is destroyed.
  std::shared_ptr<int> ticket_;
  beast::flat_buffer buffer_;
  std::deque<Outgoing> queue_;
  // The bytes of everything in queue_, including the message being written.
  size_t queued_bytes_ = 0;
};

// One HTTP connection: requests read one at a time, each answered (at once or later) before
// the next is read.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, Core& core, std::shared_ptr<int> ticket)
      : stream_(std::move(socket)), core_(core), ticket_(std::move(ticket)) {}
  void Read();

 private:
  void OnRead(beast::error_code ec);
  void Write(Response response);
  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream stream_;
  Core& core_;
  std::shared_ptr<int> ticket_;
  beast::flat_buffer buffer_;
  // Optional so that Read can build a new one in place: a Beast parser handles a single message.
  std::optional<http::request_parser<http::string_body>> parser_;
};

class Core final : public WebServer {
 public:
  Core(const WebSettings& settings) : access_(settings), acceptor_(io_) {}
  ~Core() override;
  bool Listen(const WebAddress& address, std::string* error);

  uint16_t port() const override { return port_; }
  void PublishFrame(Frame frame) override {
    // Moves the frame over to the server's thread, where current_ and the viewers live; that is
    // why these need no lock.
    asio::post(io_, [this, f = std::move(frame)]() mutable { OnFrame(std::move(f)); });
  }
  void PublishTone(double frequency, double ticks) override;
  bool TakeFrameWanted() override {
    std::lock_guard lock(mutex_);
    // Reads and clears the wish in one step under the lock, so a wish made just afterwards is kept
    // for the next call.
    return std::exchange(frame_wanted_, false);
  }
  std::string TakeKey() override;
  bool KeyWaiting() const override {
    std::lock_guard lock(mutex_);
    return !keys_.empty();
  }
  MouseState PollPointer() override;
  int wake_fd() const override { return wake_fd_; }
  void Drain() override {
    // One read resets the eventfd's counter to zero however many wakes have added up. The
    // descriptor is non-blocking, so a call with nothing pending returns at once.
    uint64_t count;
    [[maybe_unused]] ssize_t n = ::read(wake_fd_, &count, sizeof count);
  }
  void SetStationsProvider(std::function<std::string()> provider) override {
    std::lock_guard lock(mutex_);
    provider_ = std::move(provider);
  }
  void ServeRequests() override;

  // On the server's thread.
  void Handle(Request request, Respond respond);
  void Upgrade(tcp::socket socket, Request request);
  void Join(const std::shared_ptr<Viewer>& viewer);
  void Leave(const std::shared_ptr<Viewer>& viewer);
  void OnMessage(const std::shared_ptr<Viewer>& viewer, std::string_view text);
  void WantWholeFrame(const std::shared_ptr<Viewer>& viewer);

 private:
  void Accept();
  void OnFrame(Frame frame);
  void SendRoles();
  void Login(const Request& request, Respond respond);
  void Stations(const Request& request, Respond respond);
  bool HostAllowed(const Request& request) const;
  bool OriginAllowed(const Request& request) const;
  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
  }
  // Every HttpSession and Viewer holds a copy of tickets_; the 1 taken off is the core's own.
  long connections() const { return tickets_.use_count() - 1; }

  Access access_;
  // Declared before the acceptor, the viewers and the waiting requests, so it is destroyed after
  // them; their sockets must not outlive the context they run on.
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::thread thread_;
  uint16_t port_ = 0;
  int wake_fd_ = -1;
  std::shared_ptr<int> tickets_ = std::make_shared<int>(0);

  // The server's thread only.
  std::set<std::shared_ptr<Viewer>> viewers_;
  // Null or one of viewers_: the browser whose keys and pointer are taken.
  std::shared_ptr<Viewer> driver_;
  Frame current_;
  bool have_frame_ = false;
  SteadyClock::time_point next_failure_answer_{};
  int waiting_failures_ = 0;

  // Shared with the program's thread.
  mutable std::mutex mutex_;
  std::deque<std::string> keys_;
  MouseState pointer_;
  // Presses seen since the last PollPointer, remembered even if the button has been released in
  // the meantime.
  bool left_pressed_ = false, right_pressed_ = false;
  bool frame_wanted_ = false;
  std::function<std::string()> provider_;
  std::vector<std::function<void(std::string)>> requests_;
};

// ---------------------------------------------------------------------------------------------
// Responses

Response Reply(const Request& request, http::status status, std::string_view type,
               std::string body) {
  Response response{status, request.version()};
  response.set(http::field::server, "VANTRO");
  response.set(http::field::content_type, beast::string_view(type.data(), type.size()));
  response.set(http::field::cache_control, "no-store");
  response.set("X-Content-Type-Options", "nosniff");
  response.set("X-Frame-Options", "DENY");
  // Not "no-referrer": with it the browser sends a form's Origin as "null".
  response.set("Referrer-Policy", "same-origin");
  response.set("Content-Security-Policy",
               beast::string_view(kSecurityPolicy.data(), kSecurityPolicy.size()));
  response.keep_alive(request.keep_alive());
  // The answer to a HEAD request carries headers without a body. prepare_payload comes last
  // because it works out the length header from the body as it then stands.
  if (request.method() != http::verb::head) response.body() = std::move(body);
  response.prepare_payload();
  return response;
}

Response PlainReply(const Request& request, http::status status, std::string_view text) {
  return Reply(request, status, "text/plain; charset=utf-8", std::string(text) + "\n");
}

// Puts `message` in place of the first mark in the page, or just removes the mark when there is no
// message. The text goes in as HTML without escaping, so callers must pass markup of their own and
// never text from a request.
Response PageReply(const Request& request, http::status status, std::string_view name,
                   std::string_view message = {}) {
  const PageFile* file = FindPageFile(name);
  if (file == nullptr) return PlainReply(request, http::status::not_found, "not found");
  std::string body(file->body);
  const std::string_view mark = "<!--message-->";
  if (const size_t at = body.find(mark); at != std::string::npos)
    body.replace(at, mark.size(), message);
  return Reply(request, status, ContentType(name), std::move(body));
}

// ---------------------------------------------------------------------------------------------
// Viewer

void Viewer::Start(Request request) {
  // The WebSocket stream keeps its own timeouts, set just below, and the TCP stream's timer must
  // not run beside them. They allow 30 seconds for the handshake and 120 seconds of silence, with
  // pings to keep a quiet but living connection open.
  beast::get_lowest_layer(ws_).expires_never();
  websocket::stream_base::timeout timeout{std::chrono::seconds(30), std::chrono::seconds(120),
                                          true};
  ws_.set_option(timeout);
  // A longer message makes the read fail, and Read then takes the viewer out through Leave.
  ws_.read_message_max(kLongestClientMessage);
  ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
    // The viewer has not joined the core yet, so there is nothing to undo; dropping the last
    // reference closes the socket.
    if (ec) return;
    self->core_.Join(self);
    self->Read();
  });
}

void Viewer::Read() {
  // The handler's shared pointer keeps the viewer alive while a read is pending. The next read
  // starts when this one has been dealt with, so there is one at a time.
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
    if (ec) {
      self->core_.Leave(self);
      return;
    }
    if (self->ws_.got_text())
      self->core_.OnMessage(self, beast::buffers_to_string(self->buffer_.data()));
    // Binary messages are thrown away here too. Without this the next message would be appended to
    // the old bytes.
    self->buffer_.consume(self->buffer_.size());
    self->Read();
  });
}

void Viewer::Send(std::shared_ptr<const std::string> message, bool binary, bool frame) {
  if (frame && queued_bytes_ > kMostQueuedBytes) {
    // The browser cannot keep up: drop the frames not yet begun, and send it a whole page.
    for (auto it = queue_.begin() + 1; it != queue_.end();) {
      if (it->frame) {
        queued_bytes_ -= it->data->size();
        it = queue_.erase(it);
      } else {
        ++it;
      }
    }
    need_whole = true;
    core_.WantWholeFrame(shared_from_this());
    return;
  }
  // The size is added before the pointer is moved away. The limit above was compared with what was
  // queued already, so one message may carry the total past it.
  queued_bytes_ += message->size();
  queue_.push_back({std::move(message), binary, frame});
  // Beast allows one write at a time on a stream. If the queue already held something, a write is
  // under way and its handler will come to this message.
  if (queue_.size() == 1) Write();
}

void Viewer::Write() {
  ws_.binary(queue_.front().binary);
  ws_.async_write(asio::buffer(*queue_.front().data),
                  [self = shared_from_this()](beast::error_code ec, size_t) {
                    self->queued_bytes_ -= self->queue_.front().data->size();
                    self->queue_.pop_front();
                    if (ec) return;  // the read side notices the closed connection
                    if (!self->queue_.empty()) self->Write();
                  });
}

// ---------------------------------------------------------------------------------------------
// HTTP session

void HttpSession::Read() {
  // buffer_ is kept from one request to the next, as it may already hold the start of the
  // following one.
  parser_.emplace();
  parser_->header_limit(kLargestHeader);
  parser_->body_limit(kLargestBody);
  stream_.expires_after(kRequestTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
}

void HttpSession::OnRead(beast::error_code ec) {
  // A timeout, a request over the limits and a closed connection all end here, without an answer.
  if (ec) return Close();
  Request request = parser_->release();
  if (websocket::is_upgrade(request)) {
    stream_.expires_never();
    // The socket leaves this session, which ends once its handler returns. The Viewer made in
    // Upgrade takes a ticket of its own.
    core_.Upgrade(stream_.release_socket(), std::move(request));
    return;
  }
  // The answer may come later (a wrong password, the station list); the session waits for it.
  stream_.expires_never();
  // The callback keeps the session alive until the answer is given. It must be called once, on the
  // server's thread: Write goes on to the next request, so a second call would start overlapping
  // operations on one stream.
  core_.Handle(std::move(request), [self = shared_from_this()](Response response) {
    self->Write(std::move(response));
  });
}

void HttpSession::Write(Response response) {
  // async_write refers to the response until it finishes, so the handler holds a share of it.
  auto message = std::make_shared<Response>(std::move(response));
  stream_.expires_after(kRequestTimeout);
  http::async_write(stream_, *message,
                    [self = shared_from_this(), message](beast::error_code ec, size_t) {
                      // need_eof is true when the end of the connection marks the end of the
                      // answer, as when the browser did not ask to keep it open.
                      if (ec || message->need_eof()) return self->Close();
                      self->Read();
                    });
}

// ---------------------------------------------------------------------------------------------
// Core

Core::~Core() {
  // The thread has to be finished before the descriptor is closed, because its handlers write to
  // it in Wake. A core whose Listen failed has no thread to join.
  io_.stop();
  if (thread_.joinable()) thread_.join();
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

bool Core::Listen(const WebAddress& address, std::string* error) {
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  beast::error_code ec;
  const tcp::endpoint endpoint(asio::ip::make_address(address.host, ec), address.port);
  // Each step runs only if those before it succeeded, so `ec` keeps the first error for the
  // message below.
  if (!ec) acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec || wake_fd_ < 0) {
    const std::string where =
        address.host.find(':') == std::string::npos ? address.host : "[" + address.host + "]";
    *error = "the web view cannot listen on " + where + ":" + std::to_string(address.port) + ": " +
             (ec ? ec.message() : "no event descriptor");
    return false;
  }
  // Asked of the socket rather than copied from the address: with port 0 the system picks a free
  // one.
  port_ = acceptor_.local_endpoint().port();
  // An accept has to be pending before the thread starts, as io_.run() returns at once when there
  // is no work. port_ is likewise set before the thread exists.
  Accept();
  thread_ = std::thread([this] { io_.run(); });
  return true;
}

void Core::Accept() {
  acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
    // The new connection is not counted yet, so with 63 open it becomes the 64th, and with 64 open
    // the socket is closed as it goes out of scope.
    if (!ec && connections() < kMostConnections)
      std::make_shared<HttpSession>(std::move(socket), *this, tickets_)->Read();
    Accept();
  });
}

bool Core::HostAllowed(const Request& request) const {
  // Without a password only this machine is let in, and a page of another site must not reach
  // the station by a name of its own that points here (DNS rebinding): the browser sends that
  // name as the Host.
  return !access_.open() || IsLoopback(HostName(Text(request[http::field::host])));
}

bool Core::OriginAllowed(const Request& request) const {
  // A page of another site may not log in or open the screen: browsers always say where a
  // form or a WebSocket comes from.
  const std::string_view origin = Text(request[http::field::origin]);
  return origin.empty() || origin == "http://" + std::string(Text(request[http::field::host]));
}

void Core::Handle(Request request, Respond respond) {
  if (!HostAllowed(request))
    return respond(PlainReply(request, http::status::forbidden, "this address is not served"));
  const std::string_view target = Text(request.target());
  // Cuts off the query, so "/?x=1" is served as "/".
  const std::string_view path = target.substr(0, target.find('?'));
  // Comes ahead of the method test, which turns away every other POST.
  if (request.method() == http::verb::post && path == "/login") return Login(request, respond);
  if (request.method() != http::verb::get && request.method() != http::verb::head)
    return respond(PlainReply(request, http::status::method_not_allowed, "not allowed"));
  const Role role = access_.RoleOf(Text(request[http::field::cookie]));
  // Served before the role is looked at, so a browser that has not logged in can load it.
  if (path == "/style.css") return respond(PageReply(request, http::status::ok, "style.css"));
  if (role == Role::None) {
    // Before a login there is the login page and nothing else.
    if (path == "/") return respond(PageReply(request, http::status::ok, "login.html"));
    return respond(PlainReply(request, http::status::forbidden, "log in first"));
  }
  if (path == "/") return respond(PageReply(request, http::status::ok, "index.html"));
  if (path == "/stations.geojson") return Stations(request, respond);
  if (path == "/app.js") return respond(PageReply(request, http::status::ok, "app.js"));
  respond(PlainReply(request, http::status::not_found, "not found"));
}

void Core::Login(const Request& request, Respond respond) {
  if (access_.open()) {
    Response moved = PlainReply(request, http::status::see_other, "logged in");
    moved.set(http::field::location, "/");
    return respond(std::move(moved));
  }
  if (!OriginAllowed(request))
    return respond(PlainReply(request, http::status::forbidden, "not from this page"));
  const std::optional<std::string> password = FormValue(request.body(), "password");
  // A form without the password field is treated like a wrong password.
  const Role role = password ? access_.Login(*password) : Role::None;
  if (role != Role::None) {
    const std::string token = access_.OpenSession(role);
    if (token.empty())
      return respond(PlainReply(request, http::status::internal_server_error, "no session"));
    // After 303 See Other the browser fetches "/" with a GET, this time sending the new cookie.
    Response moved = PlainReply(request, http::status::see_other, "logged in");
    moved.set(http::field::location, "/");
    moved.set(http::field::set_cookie,
              std::string(kSessionCookie) + "=" + token + "; HttpOnly; SameSite=Strict; Path=/");
    return respond(std::move(moved));
  }
  if (waiting_failures_ >= kMostWaitingFailures)
    return respond(PageReply(request, http::status::too_many_requests, "login.html",
                             "<p class=\"error\">Too many tries. Wait a moment.</p>"));
  // Wrong answers come one a second at most, however many are tried at once.
  next_failure_answer_ = std::max(next_failure_answer_, SteadyClock::now()) + kWrongPasswordDelay;
  ++waiting_failures_;
  auto timer = std::make_shared<asio::steady_timer>(io_, next_failure_answer_);
  // Built now, because `request` is a reference that is gone by the time the timer fires. The
  // handler also holds the timer itself, whose destruction would cancel the wait.
  Response refused = PageReply(request, http::status::forbidden, "login.html",
                               "<p class=\"error\">Wrong password.</p>");
  timer->async_wait([this, timer, respond, refused](beast::error_code) {
    --waiting_failures_;
    respond(refused);
  });
}

void Core::Stations(const Request& request, Respond respond) {
  std::lock_guard lock(mutex_);
  if (!provider_) return respond(PlainReply(request, http::status::not_found, "not found"));
  if (requests_.size() >= kMostWaitingRequests)
    return respond(PlainReply(request, http::status::service_unavailable, "busy"));
  // The provider runs on the program's thread in ServeRequests, so the request is copied and kept
  // until then. The answer is posted back to io_, since the session may be touched only on the
  // server's thread.
  requests_.push_back([this, request, respond](std::string text) {
    asio::post(io_, [request, respond, text = std::move(text)]() mutable {
      respond(Reply(request, http::status::ok, "application/geo+json", std::move(text)));
    });
  });
  Wake();
}

void Core::ServeRequests() {
  std::vector<std::function<void(std::string)>> waiting;
  std::function<std::string()> provider;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list leaves an empty one behind. The provider then runs without the lock,
    // so a slow one does not hold up the server's thread, and its text is made once for everyone
    // waiting.
    waiting.swap(requests_);
    provider = provider_;
  }
  if (waiting.empty()) return;
  const std::string text = provider ? provider() : std::string();
  for (auto& done : waiting) done(text);
}

void Core::Upgrade(tcp::socket socket, Request request) {
  if (!HostAllowed(request) || !OriginAllowed(request)) return;  // closes the socket
  const Role role = access_.RoleOf(Text(request[http::field::cookie]));
  if (role == Role::None) return;
  std::make_shared<Viewer>(std::move(socket), *this, role, tickets_)->Start(std::move(request));
}

void Core::Join(const std::shared_ptr<Viewer>& viewer) {
  viewers_.insert(viewer);
  // The first browser with the Driver role gets the keyboard; later ones watch until they send
  // "d".
  if (!driver_ && viewer->role() == Role::Driver) driver_ = viewer;
  SendRoles();
  // A late browser gets the stored page straight away; without one, the program is woken to
  // publish it.
  if (have_frame_) {
    viewer->Send(std::make_shared<const std::string>(EncodeWholeFrame(current_)), true, true);
    viewer->need_whole = false;
  } else {
    WantWholeFrame(viewer);
  }
}

void Core::Leave(const std::shared_ptr<Viewer>& viewer) {
  viewers_.erase(viewer);
  if (driver_ != viewer) return;
  // The keyboard passes to the browser that has waited longest of those that may drive.
  driver_.reset();
  for (const auto& v : viewers_)
    if (v->role() == Role::Driver) driver_ = v;
  SendRoles();
}

void Core::SendRoles() {
  for (const auto& v : viewers_) {
    const char* role = v == driver_                ? "role driving"
                       : v->role() == Role::Driver ? "role watching"
                                                   : "role viewing";
    v->Send(std::make_shared<const std::string>(role), false, false);
  }
}

// Must be called without holding mutex_, which is not recursive. The wish is recorded before the
// wake, so the program finds it through TakeFrameWanted when it gets up.
void Core::WantWholeFrame(const std::shared_ptr<Viewer>& viewer) {
  viewer->need_whole = true;
  {
    std::lock_guard lock(mutex_);
    frame_wanted_ = true;
  }
  Wake();
}

void Core::OnMessage(const std::shared_ptr<Viewer>& viewer, std::string_view text) {
  // Before the first frame, positions are checked against a page of 640 x 350, so (639, 349) is
  // the last one taken.
  const int w = have_frame_ ? current_.width : 640, h = have_frame_ ? current_.height : 350;
  const std::optional<ClientMessage> message = ParseClientMessage(text, w, h);
  if (!message) return;
  if (message->kind == ClientMessage::Kind::TakeKeyboard) {
    if (viewer->role() == Role::Driver && driver_ != viewer) {
      driver_ = viewer;
      SendRoles();
    }
    return;
  }
  if (viewer != driver_) return;  // only the driving browser types and points
  {
    std::lock_guard lock(mutex_);
    switch (message->kind) {
      case ClientMessage::Kind::Key:
        // When 256 keys are waiting the newest is dropped, and those typed earlier keep their
        // order.
        if (keys_.size() < kMostWaitingKeys) keys_.push_back(message->key);
        break;
      case ClientMessage::Kind::Pointer:
        pointer_ = {true, message->x, message->y, message->left, message->right};
        left_pressed_ = left_pressed_ || message->left;
        right_pressed_ = right_pressed_ || message->right;
        break;
      default:
        // Reached by PointerOut, as TakeKeyboard has returned above. Presses already remembered
        // are left for the next poll.
        pointer_ = {};
        break;
    }
  }
  Wake();
}

void Core::OnFrame(Frame frame) {
  bool anyone_whole = false;
  for (const auto& v : viewers_) anyone_whole = anyone_whole || v->need_whole;
  std::vector<Rect> rects;
  // Has to come before current_ is replaced, since it needs both the old page and the new one.
  if (have_frame_) rects = ChangedRects(current_, frame);
  current_ = std::move(frame);
  const bool first = !have_frame_;
  have_frame_ = true;
  // The page has been stored by now even if nobody is connected, so Join can hand it to the next
  // browser.
  if (viewers_.empty() || (rects.empty() && !anyone_whole && !first)) return;
  // Each form is encoded at most once per frame, and the viewers share the bytes through the
  // pointer.
  std::shared_ptr<const std::string> delta, whole;
  if (!rects.empty() && !first)
    delta = std::make_shared<const std::string>(EncodeFrame(current_, rects, false));
  for (const auto& v : viewers_) {
    if (v->need_whole || first) {
      if (!whole) whole = std::make_shared<const std::string>(EncodeWholeFrame(current_));
      // Cleared before Send, because Send sets it again when the queue is too full; the other way
      // round that would be lost and the browser would go on with an incomplete page.
      v->need_whole = false;
      v->Send(whole, true, true);
    } else if (delta) {
      v->Send(delta, true, true);
    }
  }
}

void Core::PublishTone(double frequency, double ticks) {
  char text[64];
  // A frequency of 440 for 18 ticks gives "tone 440 18". %g prints at most six significant digits,
  // so two numbers fit easily in the buffer.
  std::snprintf(text, sizeof text, "tone %g %g", frequency, ticks);
  asio::post(io_, [this, message = std::make_shared<const std::string>(text)] {
    for (const auto& v : viewers_) v->Send(message, false, false);
  });
}

std::string Core::TakeKey() {
  std::lock_guard lock(mutex_);
  // An empty text can mean "no key" because ParseKey refuses messages whose key text is empty.
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

MouseState Core::PollPointer() {
  std::lock_guard lock(mutex_);
  MouseState state = pointer_;
  // A click that begins and ends between two polls is still reported: after buttons 1 and then 0,
  // this poll says the left button is down and the next says it is up.
  state.left = state.left || left_pressed_;
  state.right = state.right || right_pressed_;
  left_pressed_ = right_pressed_ = false;
  return state;
}

}  // namespace

std::unique_ptr<WebServer> WebServer::Start(const WebAddress& address, const WebSettings& settings,
                                            std::string* error) {
  if (std::string why = RefusalReason(address, settings); !why.empty()) {
    *error = "not starting the web view: " + why;
    return nullptr;
  }
  auto server = std::make_unique<Core>(settings);
  // On failure the unique_ptr destroys the core, whose destructor closes the descriptor if Listen
  // had opened it.
  if (!server->Listen(address, error)) return nullptr;
  return server;
}

}  // namespace vantro::platform::web
