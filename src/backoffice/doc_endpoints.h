#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/listed_doc.h"
#include "backoffice/records/record_reader.h"

#include <optional>

// The generic document collections ("orders", "invoices", "retail-returns",
// "transfers"), read as typed documents.
class DocEndpoints : public EndpointFamily<DocEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    // None when the read failed, so a failure is not shown as no documents.
    QCoro::Task<records::ListRead<ListedDoc>> loadDocs(QString kind);
    // None when the read failed or the answer held no document.
    QCoro::Task<std::optional<ListedDoc>> loadDoc(QString kind, QString id);
};
