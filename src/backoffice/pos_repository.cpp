#include "backoffice/pos_repository.h"

PosRepository::PosRepository(AppContext &ctx)
    : RepositoryFrame(ctx)
{
}
