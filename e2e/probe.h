// The end-to-end walk's probe, built into `talvaris-e2e` only (never into the shipped `talvaris`): it
// shows the walk what the window holds and tells it when the application has settled. Input comes from
// outside, as a person's would (the X server's pointer and keyboard).
//
//   auto http = std::make_shared<talvaris::e2e::CountingHttpClient>(realClient);
//   talvaris::e2e::Probe probe(app, *http);   // listens on $TALVARIS_PROBE_SOCKET when set
//
// Protocol: one JSON object a line each way over a local socket.
//   {"cmd":"snapshot"}  -> {"origin":[x,y],"dpr":1,"inputs":n,"inflight":n,"nodes":[{key,type,text,
//                           field,icon,id,label,button,enabled,dialog,popup,error,hittable,rect:[l,t,w,h],
//                           parent (the index of the nearest listed ancestor)}...]}
//   {"cmd":"idle","inputs":n,"quiet_ms":q,"timeout_ms":t}
//                       -> {"ok":true} once n button or key releases or wheel steps have arrived, no request
//                       is in flight
//                          and no frame is due for q ms on end; {"ok":false,"why":...} after t ms.
//   {"cmd":"grab","path":p} -> {"ok":true} once the window's picture is written to p as PNG.
//   {"cmd":"quit"}      -> the application exits.
//
// The native file dialogs are answered from the environment when it says so (scriptedFilePicker).
#pragma once

#include <memory>

#include "kit/http/client.h"
#include "kit/os/file_picker.h"

namespace kit::qt {
class QtHostApplication;
}

namespace talvaris::e2e {

// Counts the requests whose head has not arrived yet.
class CountingHttpClient final : public kit::http::Client {
 public:
  explicit CountingHttpClient(std::shared_ptr<kit::http::Client> inner);
  kit::Future<kit::http::Response> send(kit::http::Request request) override;
  kit::Future<kit::http::StreamedResponse> sendStreamed(kit::http::Request request) override;
  int inFlight() const { return *inFlight_; }

 private:
  std::shared_ptr<kit::http::Client> inner_;
  std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
};

// The open dialog answers with the files $TALVARIS_E2E_OPEN_FILE names (":" between them) in turn, the last
// again once all are given, and saves are written into the
// folder $TALVARIS_E2E_SAVE_DIR under their suggested names, when those are set; otherwise `native` asks.
std::shared_ptr<kit::FilePicker> scriptedFilePicker(std::shared_ptr<kit::FilePicker> native);

class Probe {
 public:
  Probe(kit::qt::QtHostApplication& app, const CountingHttpClient& http);
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace talvaris::e2e
