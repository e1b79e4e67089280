/*
 * Fetches a document collection or one document by GET under /api/ and reads the reply into typed
 * records.
 */
#include "backoffice/doc_endpoints.h"

namespace {
QString collectionPath(const QString &kind)
{
    return QStringLiteral("/api/") + RepositoryFrame::seg(kind);
}
} // namespace

QCoro::Task<records::ListRead<ListedDoc>> DocEndpoints::loadDocs(QString kind)
{
    co_return records::readListRead<ListedDoc>(co_await frame().get(collectionPath(kind)));
}

QCoro::Task<std::optional<ListedDoc>> DocEndpoints::loadDoc(QString kind, QString id)
{
    // seg() is given the id alone, so the joining slash stays as written.
    co_return records::readOneOf<ListedDoc>(
        co_await frame().get(collectionPath(kind) + u'/' + RepositoryFrame::seg(id)));
}
