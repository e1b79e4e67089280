#pragma once

#include "backoffice/repository_frame.h"

// Base of one family of repository operations (products, sales, ...). A
// family is declared in its own header, implemented in its own file, and
// added to PosRepository's bases; its operations reach the shared frame
// through frame().
class EndpointFamily
{
protected:
    virtual RepositoryFrame &frame() = 0;
    ~EndpointFamily() = default;
};
