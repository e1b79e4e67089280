/*
 * Builds the repository, handing the application context to its shared frame.
 */
#include "features/pos/pos_repository.h"

PosRepository::PosRepository(AppContext &ctx)
    : RepositoryFrame(ctx)
{
}
