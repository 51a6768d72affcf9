// The part of a documents section every document family shares (project and worker documents): the
// busy and error state, the kept write and its send, the section's two dialogs, the version history of
// one document, the download of a verified version through the save dialog, and the line that shows one
// version. A family's section state derives from it and
// names its types in `Family`:
//
//   struct Family {
//     using Document = WorkerDocument;   // documentId, organizationId, its owner's id
//     using Detail = WorkerDocumentDetail;
//     using Strings = WorkerDocumentsStrings;
//     static constexpr std::string_view kKey = "worker-document";  // widget keys
//     static const auto& storeProvider();                          // a shared_ptr to the store
//     static const OwnerId& ownerOf(const Document&);
//     static std::string errorKey(const std::exception_ptr&);
//     static kit::Future<Download> download(Store&, OrganizationId org, OwnerId owner, Version);
//     static std::string versionIcon(const DocumentVersionRecord&);
//   };
// The ids keep the family's own types: those of the document's organizationId and documentId and of
// what ownerOf answers.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/os/file_picker.h"
#include "kit/state/provider_container.h"
#include "kit/ui/consumer.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/toggles.h"
#include "src/backend_adapters/document_records.h"
#include "src/core/platform_port_providers.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::shared::documents {

// "<version> · <size> B · <verified or not>".
std::string documentVersionSubtitle(const DocumentVersionRecord& version, std::string_view verifiedText);
// What a failed history read shows: "denied" for a denial, else "loadFailed".
std::string historyErrorKey(const std::string& errorKey);
// What a failed download shows: "denied" and "unverified" as they are, else "downloadFailed".
std::string downloadErrorKey(const std::string& errorKey);

template <class Widget, class Family>
class DocumentSectionState : public kit::ui::ConsumerState<Widget> {
 public:
  using Document = typename Family::Document;
  using Detail = typename Family::Detail;
  using Strings = typename Family::Strings;
  using OrganizationIdOf = decltype(Document::organizationId);
  using DocumentIdOf = decltype(Document::documentId);
  using OwnerIdOf = std::remove_cvref_t<decltype(Family::ownerOf(std::declval<const Document&>()))>;

 protected:
  // Mounted and still in the scope the section was built for.
  virtual bool current() = 0;
  virtual OrganizationIdOf org() const = 0;
  // The worker or project the documents are filed under.
  virtual OwnerIdOf ownerId() const = 0;

  // Whether the section may write now (archive: the archive right).
  virtual bool canWrite(bool archive) = 0;
  // Reads the list again.
  virtual void refresh() = 0;
  // Tells the module a write was refused.
  virtual void reportDenial() = 0;
  // After a failed write, before its error shows.
  virtual void afterFailedWrite() {}

  // Sends the kept write; success drops it and reads the list again, a failure shows its error and keeps
  // the write only when its outcome is unconfirmed.
  kit::Future<void> save() {
    auto self = this->retain();
    if (!write_.pending() || busy_ || !canWrite(pendingArchive_)) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    this->setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    std::exception_ptr failure;
    try {
      const Document result = co_await write_.send();
      if (current() && clock_.isLatest(generation) &&
          (result.organizationId != org() || Family::ownerOf(result) != ownerId()))
        throw kit::FormatError("Document scope mismatch");
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(generation)) co_return;
    if (!failure) {
      write_.drop();
      this->setState([this] { busy_ = false; });
      refresh();
      co_return;
    }
    const std::string key = Family::errorKey(failure);
    write_.settle(key == "unconfirmed");
    if (key == "denied") reportDenial();
    afterFailedWrite();
    this->setState([this, &key] {
      errorKey_ = key;
      busy_ = false;
    });
  }

  // Closes the open dialogs: after this frame while mounted, else at once.
  void closeDialogs(bool afterFrame) {
    for (const auto& slot : {metadataDialog_, confirmDialog_}) {
      auto route = slot->lock();
      *slot = {};
      if (!route || !route->isActive()) continue;
      if (afterFrame && this->mounted()) {
        shared::dialogs::removeRouteAfterFrame(this->context(), route);
      } else if (route->navigator()) {
        route->navigator()->removeRoute(route);
      }
    }
  }

  // Reads a page of `document`'s versions (from `afterVersion`) and shows them under it.
  kit::Future<void> history(Document document, std::optional<std::int64_t> afterVersion) {
    auto self = this->retain();
    if (!current() || busy_) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    this->setState([this, &document] {
      historyId_ = document.documentId;
      history_.reset();
      busy_ = true;
      errorKey_.reset();
    });
    std::exception_ptr failure;
    std::optional<Detail> detail;
    try {
      auto store = this->ref().read(Family::storeProvider());
      detail = co_await store->get(afterVersion, document.documentId, org(), ownerId());
      if (detail->document.organizationId != org() || Family::ownerOf(detail->document) != ownerId() ||
          detail->document.documentId != document.documentId)
        throw kit::FormatError("Document scope mismatch");
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(generation)) co_return;
    this->setState([this, &failure, &detail] {
      if (failure) {
        errorKey_ = historyErrorKey(Family::errorKey(failure));
      } else {
        history_ = std::move(detail);
      }
      busy_ = false;
    });
  }

  // Saves a verified version's bytes where the user picks.
  kit::Future<void> download(DocumentVersionRecord version) {
    auto self = this->retain();
    if (!current() || busy_ || !version.verified) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    this->setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    const std::string title(Strings::of(this->context()).text("download"));
    std::exception_ptr failure;
    try {
      auto store = this->ref().read(Family::storeProvider());
      auto file = co_await Family::download(*store, org(), ownerId(), version);
      if (current() && clock_.isLatest(generation)) {
        std::shared_ptr<kit::FilePicker> picker = this->ref().read(appFilePickerProvider);
        kit::SaveFileOptions save = documentSaveOptions(title, file.safeFileName);
        (void)co_await picker->saveFile(std::move(save), std::move(file.bytes));
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current() || !clock_.isLatest(generation)) co_return;
    this->setState([this, &failure] {
      if (failure) errorKey_ = downloadErrorKey(Family::errorKey(failure));
      busy_ = false;
    });
  }

  kit::ui::WidgetPtr versionLine(const Strings& s, const DocumentVersionRecord& version) {
    namespace material = kit::ui::material;
    const std::string prefix(Family::kKey);
    const bool enabled = !busy_ && version.verified;
    return kit::ui::keyed<material::ListTile>(
        kit::ui::Key(prefix + "-version-" + version.versionId.value()),
        material::ListTileOptions{
            .leading = kit::ui::make<kit::ui::Icon>(Family::versionIcon(version)),
            .title = version.safeFileName,
            .subtitle =
                documentVersionSubtitle(version, s.text(version.verified ? "verified" : "unverified")),
            .trailing = kit::ui::keyed<material::IconButton>(
                kit::ui::Key(prefix + "-download-" + version.versionId.value()), "download",
                material::IconButtonOptions{.onPressed = enabled ? std::function<void()>([this, version] {
                                              kit::spawn(download(version));
                                            })
                                                                 : std::function<void()>(),
                                            .tooltip = std::string(s.text("download"))}),
            .dense = true});
  }

  using RouteSlot = std::shared_ptr<std::weak_ptr<kit::ui::material::Route>>;
  RouteSlot metadataDialog_ = std::make_shared<std::weak_ptr<kit::ui::material::Route>>();
  RouteSlot confirmDialog_ = std::make_shared<std::weak_ptr<kit::ui::material::Route>>();
  PendingWrite<Document> write_;
  bool pendingArchive_ = false;
  bool busy_ = false;
  std::optional<std::string> errorKey_;
  std::optional<DocumentIdOf> historyId_;
  std::optional<Detail> history_;
  kit::RequestClock<> clock_;
};

}  // namespace talvaris::shared::documents
