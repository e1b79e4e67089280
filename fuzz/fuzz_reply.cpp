// The reply classifier and the read and write rules over any body and status.
#include "backoffice/reply.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const int statuses[] = {200, 201, 204, 400, 401, 403, 404, 409, 422, 500, 503};
    ApiResponse response;
    response.status = statuses[data[0] % std::size(statuses)];
    response.raw = fuzzBytes(data + 1, size - 1);
    response.json = fuzzJson(response.raw);
    const Reply reply = Reply::of(response);
    (void)reply.data();
    (void)readData(reply);
    (void)readList(reply);
    (void)readObject(reply);
    (void)readObjectOpt(reply, false);
    if (reply.isObject()) {
        (void)payloadNumber(reply.object(), QStringLiteral("total"));
        (void)payloadList(reply.object(), QStringLiteral("items"));
    }
    for (NeedData need :
         {NeedData::Nothing, NeedData::Present, NeedData::Object, NeedData::List, NeedData::ObjectOrAbsent}) {
        WriteRule rule = WriteRule::of(QStringLiteral("x")).created();
        rule.data = need;
        rule.objectFirst = data[0] & 1;
        rule.emptyBodyFallback = data[0] & 2;
        rule.bareObjectNoError = data[0] & 4;
        rule.wrongDataIsFault = data[0] & 8;
        rule.nonObjectRefused = data[0] & 16;
        WriteResult result = judgeWrite(reply, rule);
        result.takeText(QStringLiteral("id"));
        result.takeInteger(QStringLiteral("number"));
        result.takeNumber(QStringLiteral("total"));
    }
    return 0;
}
