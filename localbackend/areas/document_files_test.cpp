// The stand-in's document file versions, through a function built on them and the client's transfer
// layer: receipts and downloads of the stored bytes, the fault modes the client must refuse, the rights
// checks answered as the function's codes.
#include "localbackend/areas/document_files.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/backend_adapters/document_download.h"
#include "src/backend_adapters/document_upload.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;

constexpr const char* kFilesBucket = "project-documents";
constexpr const char* kFilesPrefix = "project_documents";

class DocumentFilesFailure : public kit::Error {
 public:
  using kit::Error::Error;
};

std::exception_ptr documentFilesFailure(std::string code) {
  return std::make_exception_ptr(DocumentFilesFailure(code));
}

// The record of the test function: only what the client's view reads.
Json documentFilesRecord(const FakeBackend& backend, const std::string& organization,
                         const std::string& project, const DocumentFileVersion& version) {
  return Json{{"documentId", version.id},
              {"organizationId", organization},
              {"projectId", project},
              {"currentVersion", documentFileReceipt(backend, version)}};
}

StoredDocumentView documentFilesView(const Json& value) {
  const Json& version = value["currentVersion"];
  return StoredDocumentView{.documentId = std::string(value["documentId"].asString()),
                            .organizationId = OrganizationId::require(value["organizationId"].asString()),
                            .parentId = std::string(value["projectId"].asString()),
                            .currentVersion = StoredVersionView{
                                .versionId = DocumentVersionId::require(version["versionId"].asString()),
                                .verified = version["state"].asString() == "verified",
                                .sha256 = std::string(version["sha256"].asString()),
                                .byteSize = version["byteSize"].asInt(),
                                .safeFileName = "plik.pdf"}};
}

// A function of the shape the areas serve: staff may upload (owners, or members holding the right) and
// read; the rights checks are those of the area's calls.
void installDocumentFilesFunction(FakeBackend& backend) {
  FakeBackend* b = &backend;
  backend.onFunction(kFilesBucket, [b](const kit::http::Request& request,
                                       const kit::backend::testing::CallContext& context) {
    return withFunctionRights(kFilesPrefix, [&] {
      requireCaller(context);
      const std::string organization = requiredHeaderId(request, "x-organization-id");
      const std::string project = requiredHeaderId(request, "x-project-id");
      const std::string operation = request.headers.get("x-project-operation").value_or("");
      if (operation == "download") {
        requireMember(*b, context, organization);
        const std::optional<Json> body = kit::json::tryParse(request.body);
        if (!body || !(*body)["versionId"].isString()) refuse("22023", "no version");
        return documentFileDownload(*b, kFilesPrefix, std::string((*body)["versionId"].asString()));
      }
      requireCapability(*b, context, organization, "projects.documents.manage");
      const DocumentFileVersion version = storeDocumentFile(
          *b, kFilesBucket, organization + "/" + project + "/" + kit::uuidV4(), request.body);
      return FakeBackend::jsonResponse(
          200, Json{{"document", documentFilesRecord(*b, organization, project, version)}});
    });
  });
}

struct DocumentFilesWorld {
  DocumentFilesWorld() {
    installLocalAreas(*backend, {"accounts"});
    installDocumentFilesFunction(*backend);
  }
  void signIn(std::string_view who) { signInAs(*backend, *client, loop, who); }
  template <class T>
  std::string outcome(const kit::Future<T>& future) {
    loop.runUntilIdle();
    if (!future.isReady()) return "(pending)";
    return future.hasError() ? kit::describeException(future.error()) : std::string();
  }
  kit::Future<kit::Json> upload(const std::string& bytes) {
    return uploadDocument(client, projectDocumentsChannel(),
                          DocumentUpload{.organizationId = OrganizationId::require(demo::kOrganizationId),
                                         .parentId = kProject,
                                         .requestId = kit::uuidV4(),
                                         .kind = "documentation",
                                         .fileName = "Umowa ść.pdf"},
                          bytes, documentFilesView, documentFilesFailure);
  }
  kit::Future<std::string> download(const StoredVersionView& version) {
    return downloadDocument(client, projectDocumentsChannel(), OrganizationId::require(demo::kOrganizationId),
                            kProject, version, documentFilesFailure);
  }
  const std::string kProject = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
};

std::string sha256sumOf(const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "document_files_download.bin";
  std::ofstream(path, std::ios::binary) << bytes;
  FILE* pipe = ::popen(("sha256sum '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return {};
  char digest[65] = {};
  const std::size_t read = std::fread(digest, 1, 64, pipe);
  ::pclose(pipe);
  std::remove(path.c_str());
  return std::string(digest, read);
}

TEST(DocumentFiles, AnUploadIsStoredAndDownloadedAsTheVersionSaysAndAFaultIsRefused) {
  DocumentFilesWorld files;
  files.signIn("owner");
  const std::string bytes("%PDF-1.4\n\0\xff binary\r\n", 20);
  auto uploaded = files.upload(bytes);
  ASSERT_EQ(files.outcome(uploaded), "");
  const StoredDocumentView view = documentFilesView(uploaded.value());
  ASSERT_TRUE(view.currentVersion);
  const std::optional<DocumentFileVersion> stored =
      documentFileVersion(*files.backend, view.currentVersion->versionId.value());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->sha256, kit::sha256Hex(bytes));
  EXPECT_EQ(files.backend->objects().at(std::string(kFilesBucket) + "/" + stored->objectName), bytes);

  auto downloaded = files.download(*view.currentVersion);
  ASSERT_EQ(files.outcome(downloaded), "");
  EXPECT_EQ(downloaded.value(), bytes);
  if (std::system("command -v sha256sum > /dev/null 2>&1") == 0) {
    EXPECT_EQ(sha256sumOf(downloaded.value()), view.currentVersion->sha256);
  }

  struct Row {
    DocumentFileFault fault;
    const char* upload;
    const char* download;
  };
  const Row rows[] = {{DocumentFileFault::digest, "Upload not verified", "project_documents.unconfirmed"},
                      {DocumentFileFault::size, "Upload not verified", "project_documents.unconfirmed"},
                      {DocumentFileFault::none, "", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.fault));
    setDocumentFileFault(*files.backend, row.fault);
    EXPECT_EQ(files.outcome(files.upload(bytes)), row.upload);
    EXPECT_EQ(files.outcome(files.download(*view.currentVersion)), row.download);
  }
}

TEST(DocumentFiles, APendingVersionIsNotServed) {
  DocumentFilesWorld files;
  const DocumentFileVersion pending =
      storeDocumentFile(*files.backend, kFilesBucket, "o/p/pending", "later", /*verified=*/false);
  EXPECT_EQ(documentFileReceipt(*files.backend, pending)["state"], Json("pending"));
  EXPECT_EQ(documentFileDownload(*files.backend, kFilesPrefix, pending.id).status, 409);
  EXPECT_EQ(documentFileDownload(*files.backend, kFilesPrefix, kit::uuidV4()).status, 404);
  verifyDocumentFile(*files.backend, pending.id);
  const kit::http::Response served = documentFileDownload(*files.backend, kFilesPrefix, pending.id);
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, "later");
}

TEST(DocumentFiles, TheFunctionAnswersWithTheRightsOfItsRecords) {
  struct Row {
    const char* who;
    std::string organization;
    const char* outcome;
  };
  const Row rows[] = {
      {"owner", demo::kOrganizationId, ""},
      {"member", demo::kOrganizationId, "project_documents.access_denied"},
      {"portal", demo::kOrganizationId, "project_documents.access_denied"},
      {"stranger", demo::kOrganizationId, "project_documents.access_denied"},
      {"anonymous", demo::kOrganizationId, "project_documents.authentication_required"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.who);
    DocumentFilesWorld files;
    files.signIn(row.who);
    EXPECT_EQ(files.outcome(files.upload("file")), row.outcome);
  }
  // A header id the stand-in cannot read is the function's invalid input.
  DocumentFilesWorld files;
  files.signIn("owner");
  kit::http::Request request;
  request.headers.set("x-organization-id", "org-1");
  EXPECT_EQ(withFunctionRights(kFilesPrefix,
                               [&] {
                                 requiredHeaderId(request, "x-organization-id");
                                 return FakeBackend::jsonResponse(200, Json::object());
                               })
                .body,
            "{\"code\":\"project_documents.invalid_input\"}");
}

TEST(DocumentFiles, AFileNameIsDecodedAndABrokenEscapeKeptAsItIs) {
  const struct {
    const char* encoded;
    const char* decoded;
  } rows[] = {{"protok%C3%B3%C5%82.pdf", "protokół.pdf"},
              {"a%20b.pdf", "a b.pdf"},
              {"100%zz.pdf", "100%zz.pdf"},
              {"50%.pdf", "50%.pdf"},
              {"end%4", "end%4"},
              {"", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.encoded);
    EXPECT_EQ(decodedDocumentFileName(row.encoded), row.decoded);
  }
}

}  // namespace
}  // namespace talvaris::localbackend
