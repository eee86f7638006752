#include "http/ServiceServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

#include "api/ServiceApi.h"
#include "api/ServiceContext.h"
#include "store/Database.h"

namespace deckstar::service {

namespace {

std::optional<std::string> Header(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  return request.get_header_value(name);
}

void Answer(httplib::Response& response, const ApiResponse& answer) {
  response.status = answer.Status;
  response.set_content(answer.Body, "application/json");
}

}  // namespace

TitleConfig ServiceServer::LoadConfig(const ServiceOptions& options) {
  if (!options.ConfigPath.empty() && !options.ConfigJson.empty()) {
    throw std::runtime_error("give either a configuration file or configuration JSON, not both");
  }
  if (!options.ConfigPath.empty()) return TitleConfig::FromFile(options.ConfigPath);
  if (!options.ConfigJson.empty()) return TitleConfig::FromJsonText(options.ConfigJson);
  return TitleConfig::Builtin();
}

ServiceServer::ServiceServer(ServiceOptions givenOptions)
    : options(std::move(givenOptions)), config(LoadConfig(options)) {
  if (options.DatabasePath.empty()) throw std::runtime_error("no database path given");
  if (options.WorkerThreads < 1) options.WorkerThreads = 1;
  database = std::make_unique<Database>(options.DatabasePath);
  context = std::make_unique<ServiceContext>(ServiceContext{config, *database, options});
  api = std::make_unique<ServiceApi>(*context);
}

ServiceServer::~ServiceServer() { Stop(); }

int ServiceServer::Start(const std::string& host, int requestedPort) {
  if (running) throw std::runtime_error("the service is already running");
  server = std::make_unique<httplib::Server>();
  size_t workers = static_cast<size_t>(options.WorkerThreads);
  server->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  server->set_payload_max_length(options.MaxBodyBytes);
  // The library's default socket options include SO_REUSEPORT, with which a second service could
  // bind the same port and take half of the connections; only SO_REUSEADDR (a restart may bind
  // at once while old connections linger) is wanted.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server->set_keep_alive_max_count(100000);
  server->set_keep_alive_timeout(options.KeepAliveSeconds);
  // Headers and body go out in separate writes; without this, delayed ACKs stall every answer.
  server->set_tcp_nodelay(true);
  server->set_read_timeout(10, 0);
  server->set_write_timeout(10, 0);

  server->Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    ApiRequest call;
    call.Path = request.path;
    call.ContentType = request.get_header_value("Content-Type");
    call.Body = request.body;
    call.SessionTicket = Header(request, "X-Authorization");
    call.EntityToken = Header(request, "X-EntityToken");
    Answer(response, api->Handle(call));
  });
  auto wrongMethod = [](const httplib::Request&, httplib::Response& response) {
    Answer(response, ServiceApi::ErrorResponse(ErrorCode::InvalidRequest, "Every call is an HTTP POST", 405));
  };
  server->Get(R"(/.*)", wrongMethod);
  server->Put(R"(/.*)", wrongMethod);
  server->Delete(R"(/.*)", wrongMethod);
  server->Patch(R"(/.*)", wrongMethod);
  // Failures the library finds itself (an oversized body, a broken request line) still get the
  // service's envelope.
  server->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    int status = response.status;
    Answer(response, status == 413 ? ServiceApi::ErrorResponse(ErrorCode::DataLengthExceeded,
                                                               "The request body is too large", status)
                                   : ServiceApi::ErrorResponse(ErrorCode::InvalidRequest,
                                                               "The request could not be read", status));
    return httplib::Server::HandlerResponse::Handled;
  }));
  server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    Answer(response, ServiceApi::ErrorResponse(ErrorCode::InternalServerError, "Internal server error"));
  });

  port = requestedPort == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, requestedPort) ? requestedPort : -1);
  if (port <= 0) {
    server.reset();
    port = 0;
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(requestedPort));
  }
  listenerDone = false;
  listener = std::thread([this] {
    server->listen_after_bind();
    listenerDone = true;
  });
  // The library's stop does nothing until the listener has begun, so a Stop right after Start
  // would leave the listener running and the join waiting forever: wait for it to begin.
  while (!server->is_running() && !listenerDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  running = true;
  if (options.Log) options.Log("listening on " + host + ":" + std::to_string(port));
  return port;
}

void ServiceServer::Stop() {
  if (!server) return;
  server->stop();
  if (listener.joinable()) listener.join();
  server.reset();
  if (running && options.Log) options.Log("stopped");
  running = false;
}

}  // namespace deckstar::service
