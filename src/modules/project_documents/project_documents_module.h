// The project documents module's entry: one SupabaseProjectDocumentStore over the backend client bound to
// projectDocumentStoreProvider, the project page's "project_documents" section (module projects, sort
// order 100), and the activities' reload hook bound to reload the document pages.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::project_documents {

ModuleEntry moduleEntry();

}  // namespace talvaris::project_documents
