#pragma once

#include "backoffice/repository_frame.h"

class AppContext;

// Base of one family of repository operations (products, sales, ...). A
// family is declared in its own header, implemented in its own file, and
// added to PosRepository's bases; its operations reach the shared frame
// through frame(). `ProductEndpoints::of(ctx)` answers with the
// repository's part for that family, so a screen includes only the family
// it uses.
template <typename Self> class EndpointFamily
{
public:
    // The container's repository seen as this family; defined beside PosRepository.
    static Self &of(AppContext &ctx);

protected:
    virtual RepositoryFrame &frame() = 0;
    ~EndpointFamily() = default;
};
