/*
 * Answers no at once, without suspending or using the reason given.
 */
#include "platform/biometrics.h"

Biometrics::Biometrics(AppContext &) {}

QCoro::Task<bool> Biometrics::isSupported()
{
    co_return false;
}

QCoro::Task<bool> Biometrics::authenticate(QString)
{
    co_return false;
}
